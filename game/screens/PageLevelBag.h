#pragma once

#include "game/app/PageBackGround.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The level selection: the bags of twenty levels and the levels of one bag.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PageLevelBag : public PageBackGround {
public:
    // A new QvScene named "PageLevelBag" holding a new PageLevelBag.
    static QvScene* createScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
