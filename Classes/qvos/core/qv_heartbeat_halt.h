#pragma once
// The heartbeat answer's order to close the app: one key whose value is anything but the
// no-halt value. Key and value are built at run time, so neither appears in the program's data.

#include <string>

#include "qvos/core/qv_http_answer.h"

// The halt key: QV_HEARTBEAT_HALT_WORD through the first scrambled base64 encoder three times.
const std::string& qv_heartbeatHaltKey();
// The value that cancels the order: QV_HEARTBEAT_NO_HALT_WORD encoded the same way.
const std::string& qv_heartbeatNoHaltValue();
// True when the answer holds the halt key with a value other than the no-halt value.
bool qv_heartbeatIsHaltOrder(const QvHttpFields& answer);
