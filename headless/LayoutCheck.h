#pragma once

// The layout check of every screen on every frame shape: for each shape (16:9, 4:3, 16:10,
// 19.5:9, 21:9 and a 3:2 tablet) and each screen the headless capture can show
// (CaptureScreens.h), it starts the game on headless EGL in a run of its own, brings it to
// the screen, lets it settle, checks the scene graph (ScreenLayoutCheck.h) and saves the frame
// as outDir/<screen>-<W>x<H>.png, with one contact sheet of all screens per shape
// (outDir/sheet-<W>x<H>.png). Prints every fault and a table of screen × shape.
//
// The command line (HeadlessCommandLine.h): "--layout-check DIR [--resources RES]
// [--safe-inset L,T,R,B] [--shapes WxH,...] [--screens NAME,...] [--jobs N]" (N runs at once, 2
// by default). The inset is a cut-out in frame pixels that no touchable may reach into.
// Returns 0 when every screen passed on every shape, 1 when one failed or could not be shown,
// 2 for an unknown screen.
struct HeadlessOptions;
int runLayoutCheck(const HeadlessOptions& options);
