#pragma once
// The framework's fallback host with message boxes recorded instead of logged, for the INI
// fuzz targets: it lets them check which box a text raises without flooding the output.

#include <string>
#include <vector>

#include "qvos/core/QvNullHost.h"

class FuzzIniHost : public QvNullHost {
public:
    void doMsgBoxOnGL(const std::string& title, const std::string& /*text*/) override {
        titles.push_back(title);
    }
    std::vector<std::string> titles;
};
