/*
 * Escapes text so that it fits on one INI line, and restores it. The encoder and decoder each walk
 * the bytes once, and their switches must stay mirror images: an escape added to one alone would
 * be lost or answered with an error text.
 */
#include "qvos/core/qv_net_ini.h"

std::string qv_netIniEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\#";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string qv_netIniDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) {
            return "error: qv_netDecodeForIni() 1";
        }
        // Consumes the escape letter together with its backslash, so an escaped backslash followed
        // by "n" gives those two characters and not a line feed.
        switch (text[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '#':
                out += '=';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return "error: qv_netDecodeForIni() 2";
        }
    }
    return out;
}

bool qv_netIniNeedEncode(const std::string& text, bool isKey) {
    // A "=" matters only in a key.
    return text.find_first_of(isKey ? "\r\n\\=" : "\r\n\\") != std::string::npos;
}
