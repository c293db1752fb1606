/*
 * Builds a property list as text in one growing string. Every element goes through line(), which
 * indents by the current dictionary depth, and the callers supply keys and values in matching
 * order. Numbers share one formatter, so equal values always give equal text.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace pack {
namespace {

// Quotes stay as they are, since the text is only placed between tags and not in attributes.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

PlistWriter::PlistWriter() {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
}

void PlistWriter::line(const std::string& text) {
    out_.append(static_cast<size_t>(depth_), '\t');
    out_ += text;
    out_ += '\n';
}

void PlistWriter::beginDict() {
    line("<dict>");
    ++depth_;
}

void PlistWriter::endDict() {
    // Lowered first, so that the closing tag lines up with its opening tag.
    --depth_;
    line("</dict>");
}

void PlistWriter::key(const std::string& k) {
    line("<key>" + escape(k) + "</key>");
}
void PlistWriter::string(const std::string& v) {
    line("<string>" + escape(v) + "</string>");
}
void PlistWriter::integer(long long v) {
    line("<integer>" + std::to_string(v) + "</integer>");
}
void PlistWriter::real(double v) {
    line("<real>" + number(v) + "</real>");
}
void PlistWriter::boolean(bool v) {
    line(v ? "<true/>" : "<false/>");
}

// Call once, after every dictionary is closed; a second call would append the end tag again.
std::string PlistWriter::finish() {
    out_ += "</plist>\n";
    return out_;
}

std::string PlistWriter::number(double v) {
    // Such values round to zero at six decimals, and a negative one would print as "-0.000000".
    if (std::fabs(v) < 5e-7)
        v = 0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string s = buffer;
    // "12.500000" becomes "12.5". For "100.000000" the stripping stops at the point, which goes
    // next, leaving "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string PlistWriter::point(double a, double b) {
    return "{" + number(a) + "," + number(b) + "}";
}

std::string PlistWriter::rect(double x, double y, double w, double h) {
    return "{" + point(x, y) + "," + point(w, h) + "}";
}

}  // namespace pack
