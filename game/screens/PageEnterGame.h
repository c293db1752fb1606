#pragma once

#include "engine/scene/Layer.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The level entry: the chosen level's goal and the props to take into the round.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PageEnterGame : public engine::Layer {
public:
    // A new QvScene named "PageEnterGame" holding a new PageEnterGame.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
