#pragma once

#include "game/app/PageBackGround.h"

class QvScene;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)());

// The main menu, the first screen of every start.
// TODO: only its scene and frame so far; the screen's own build comes with its screen.
class PageMain : public PageBackGround {
public:
    // A new QvScene named "PageMain" holding a new PageMain.
    static QvScene* createScene();

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)());
};
