#pragma once

#include "engine/scene/Layer.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The pause screen, pushed over the round it pauses.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PagePause : public engine::Layer {
public:
    // A new QvScene named "PagePause" holding a new PagePause.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
