#pragma once
// The desktop host with message boxes recorded instead of shown or logged, for the INI fuzz
// targets: it lets them check which box a text raises without flooding the output.

#include <string>
#include <vector>

#include "qvos/core/QvDesktopHost.h"

class FuzzIniHost : public QvDesktopHost {
public:
    void doMsgBoxOnGL(const std::string& title, const std::string& /*text*/) override {
        titles.push_back(title);
    }
    std::vector<std::string> titles;
};
