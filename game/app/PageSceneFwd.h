#pragma once

// The declaration of createPageScene (game/app/PageScene.h) for the screen headers, which name
// it as a friend so that it may build their layers through a private constructor.

class QvScene;
class QvStackInfo;

template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)(),
                         const QvStackInfo& creator);
