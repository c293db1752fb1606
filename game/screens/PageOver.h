#pragma once

#include "engine/scene/Layer.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The round result: stars and score of a won round, the continue offer of a lost one.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PageOver : public engine::Layer {
public:
    // A new QvScene named "PageOver" holding a new PageOver.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
