#pragma once

#include "engine/scene/Layer.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The help screen reached from the main menu.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PageHelp : public engine::Layer {
public:
    // A new QvScene named "PageHelp" holding a new PageHelp.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
