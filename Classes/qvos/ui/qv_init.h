#pragma once
// Framework start-up: the one call the game makes when the app has finished launching, before
// it builds its first scene. Main thread only.

#include <functional>
#include <string>

// Once per process (later calls return at once), in this order: checks the toolchain's
// formatting of GBK text, plugs text conversion and sheet bookkeeping into the engine, starts
// the audio system, logs the framework version, switches multi-touch off, checks the engine
// build (a mismatch ends the process), registers every packaged sheet and picture, installs
// MyScheduler, sets 16-bit textures, makes a GL view when there is none, registers the
// background and foreground hooks, sets the design resolution, checks the packaged INI files
// and sends the first heartbeat.
void qv_init();
// Whether qv_init has got past its first steps.
bool qv_initIsDone();

// The version text that the engine build made for this framework reports.
const char* qv_initExpectedEngineVersion();
// The toolchain step: formats GBK text with the bounded formatter and shows "Invalid NDK" when
// the bytes come out wrong; start-up goes on either way. True when they came out right.
bool qv_initCheckToolchain();
// The engine-build step: nothing when `engineVersion` is the expected text; otherwise a
// message box, then the process ends at once with exit status 0.
void qv_initCheckEngineBuild(const std::string& engineVersion);

// Do nothing on this platform (a desktop build uses them to simulate the ad networks).
void qv_InitedAssert();
void qv_win32SetCBCanShow(bool canShow);
void qv_win32SetAdmobCanShow(bool canShow);

// What start-up and the foreground hook ask of the online services: the first heartbeat, and
// the ad decision on coming back to the foreground. By default the heartbeat is
// qv_httpSendHeartBeat and the ad decision is qv_adShowAdEx; a test may put recorders in their
// place before qv_init.
struct QvOnlineServices {
    std::function<void()> sendHeartBeat;
    std::function<void(bool first, bool mayRate, bool mayAdmob, bool mayChartboost,
                       bool mayPromote)>
        showAdEx;
};
void qv_initSetOnlineServices(const QvOnlineServices& services);

// Forgets that qv_init ran and puts the default online services back, so a test can start the
// framework on a fresh engine. Tests only.
void qv_initResetForTests();
