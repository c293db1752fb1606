#pragma once

#include <string>

namespace pack {

// Writes an XML property list by hand, element by element, in the order the caller gives: the
// output is byte-for-byte reproducible (numbers in fixed formats, no dates).
class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    // Up to 6 decimals, trailing zeros dropped ("0.5", "12").
    void real(double v);
    void boolean(bool v);
    // <key>k</key> followed by the value.
    void entry(const std::string& k, const std::string& v) {
        key(k);
        string(v);
    }
    void entryInt(const std::string& k, long long v) {
        key(k);
        integer(v);
    }
    void entryReal(const std::string& k, double v) {
        key(k);
        real(v);
    }
    void entryBool(const std::string& k, bool v) {
        key(k);
        boolean(v);
    }
    // Closes the document and returns it.
    std::string finish();

    // "{a,b}" and "{{x,y},{w,h}}" with numbers written like real().
    static std::string point(double a, double b);
    static std::string rect(double x, double y, double w, double h);
    static std::string number(double v);

private:
    void line(const std::string& text);
    std::string out_;
    int depth_ = 0;
};

}  // namespace pack
