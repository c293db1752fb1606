#pragma once
// Text forms of the framework and the conversions between them: GBK byte strings (code page
// 936, the form of the framework's own texts, file names and INI keys), UTF-8 byte strings (the
// engine, the host, the network) and wide strings (one UTF-16 code unit per wchar_t, the common
// intermediate). Also the small string utilities and the percent-encoding of web forms.
//
// Conversions never fail: a character without a mapping, or a malformed sequence, becomes "?".

#include <string>
#include <vector>

// ---- encodings ----

// UTF-8 -> wide. Malformed input gives "?" per offending lead byte; encoded surrogates give "?";
// four-byte sequences (U+10000..U+10FFFF) give a surrogate pair. Over-long forms are accepted.
std::wstring qv_utf8ToWchar(const std::string& utf8);

// Wide -> UTF-8. A surrogate pair becomes one four-byte character; a lone surrogate, or a unit
// above U+10FFFF, becomes U+FFFD. A zero unit becomes a zero byte.
std::string qv_wcharToUtf8(const std::wstring& wide);

// GBK -> wide. 0x80 is U+20AC, 0xFF is U+F8F5; a lead byte always takes the next byte as its
// trail, and an invalid or missing trail (or an unassigned code) gives "?".
std::wstring qv_gbkToWchar(const std::string& gbk);

// Wide -> GBK. Units without a code page 936 mapping (and the zero unit) become "?".
std::string qv_wcharToGbk(const std::wstring& wide);

// The text unchanged when qv_isAscii, otherwise converted through wide text.
std::string qv_utf8ToGbk(const std::string& utf8);
std::string qv_gbkToUtf8(const std::string& gbk);

// True when no byte before the first zero byte is 0x80 or above.
bool qv_isAscii(const std::string& text);

// ---- percent-encoding (web forms) ----

// Letters, digits and $ - . _ ! ' ( ) * stay; every other character becomes the %XX escapes
// (upper-case hex) of its UTF-8 bytes, so a space is %20.
std::string qv_wcharToUrl(const std::wstring& wide);
std::string qv_gbkToUrl(const std::string& gbk);

// ---- string utilities ----

// ASCII letters lowered; every other byte (GBK halves included) unchanged, whatever the locale.
std::string qv_stringToLower(const std::string& text);

// Without leading and trailing space, tab, CR and LF.
std::string qv_stringTrim(const std::string& text);

// Pieces before, between and after the occurrences of `separator`; an empty last piece is not
// added. No occurrence (or an empty separator) gives the whole text as one piece.
std::vector<std::string> qv_stringSplit(const std::string& text, const std::string& separator);

// Every occurrence of `from` replaced by `to`, scanning on after the inserted text so that it
// is never searched again. An empty `from` leaves the text unchanged.
std::string qv_stringReplaceAll(const std::string& text, const std::string& from,
                                const std::string& to);
std::wstring qv_stringReplaceAllW(const std::wstring& text, const std::wstring& from,
                                  const std::wstring& to);
// Wide text with GBK `from` and `to`, converted to wide first.
std::wstring qv_stringReplaceAllWA(const std::wstring& text, const std::string& gbkFrom,
                                   const std::string& gbkTo);
