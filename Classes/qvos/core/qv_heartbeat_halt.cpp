/*
 * Decides whether a heartbeat answer orders the app to close, by looking up the encoded halt key
 * among the parsed fields and comparing its value with the encoded no-halt value.
 */
#include "qvos/core/qv_heartbeat_halt.h"

#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_heartbeat_settings.h"

namespace {

std::string encodeThreeTimes(const char* word) {
    std::string text = word;
    for (int pass = 0; pass < 3; ++pass) {
        text = qv_base64EncodeString(text);
    }
    return text;
}

}  // namespace

const std::string& qv_heartbeatHaltKey() {
    static const std::string key = encodeThreeTimes(QV_HEARTBEAT_HALT_WORD);
    return key;
}

const std::string& qv_heartbeatNoHaltValue() {
    static const std::string value = encodeThreeTimes(QV_HEARTBEAT_NO_HALT_WORD);
    return value;
}

bool qv_heartbeatIsHaltOrder(const QvHttpFields& answer) {
    const auto found = answer.find(qv_heartbeatHaltKey());
    // A missing key is no order, but a key with an empty value is one.
    return found != answer.end() && found->second != qv_heartbeatNoHaltValue();
}
