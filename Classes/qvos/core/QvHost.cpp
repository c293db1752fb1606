#include "qvos/core/QvHost.h"

#include "qvos/core/QvNullHost.h"

namespace {

QvHost* gHost = nullptr;

QvHost& defaultHost() {
    static QvNullHost instance;
    return instance;
}

}  // namespace

QvHost& qv_hostGet() {
    return gHost != nullptr ? *gHost : defaultHost();
}

void qv_hostSet(QvHost* host) {
    gHost = host;
}
