// Text conversions and base64 against the usual peers: GBK <-> wide against glibc iconv on a
// 1 MiB mixed Chinese/ASCII text, standard base64 against OpenSSL's EVP_EncodeBlock and
// EVP_DecodeBlock on 1 MiB of bytes. Ends with the speed ratios (ours over the peer's).

#include "FigureReporter.h"
#include "qvos/core/qv_base64.h"
#include "qvos/core/qv_string.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kTextBytes = 1 << 20;

// Deterministic text: runs of ASCII words and of common two-byte characters (GB2312 level 1,
// leads 0xB0..0xD7), about half of the bytes each, the shape of the framework's texts.
const std::string& mixedGbk() {
    // The static is filled on the first call, which the benchmarks make before their loops, so
    // building the text is not timed.
    static const std::string text = [] {
        std::string s;
        uint32_t x = 12345;
        // Unsigned arithmetic wraps modulo 2^32. Callers shift the result right by 16 because the
        // low bits of such a generator repeat quickly: with an odd multiplier and increment, the
        // lowest bit merely alternates.
        auto next = [&x] { return x = x * 1103515245u + 12345u; };
        while (s.size() < kTextBytes) {
            unsigned run = 1 + (next() >> 16) % 12;
            if ((next() >> 16) & 1) {
                for (unsigned i = 0; i < run; ++i) {
                    s += static_cast<char>('a' + (next() >> 16) % 26);
                }
                s += ' ';
            } else {
                for (unsigned i = 0; i < run; ++i) {
                    // The remainder 0..39 gives leads 0xB0..0xD7, and 0..93 on the next line gives
                    // trails 0xA1..0xFE, so both bytes of a character have the high bit set and
                    // cannot be mistaken for ASCII.
                    s += static_cast<char>(0xB0 + (next() >> 16) % 40);
                    s += static_cast<char>(0xA1 + (next() >> 16) % 94);
                }
            }
        }
        s.resize(kTextBytes - (kTextBytes % 2));
        // Do not end in the middle of a character.
        return qv_wcharToGbk(qv_gbkToWchar(s)).substr(0, s.size() - 2);
    }();
    return text;
}

// Both wide-to-GBK benchmarks read this one string, so they convert identical input; it comes from
// our own decoder, not from iconv.
const std::wstring& mixedWide() {
    static const std::wstring wide = qv_gbkToWchar(mixedGbk());
    return wide;
}

const std::vector<unsigned char>& randomBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kTextBytes);
        uint32_t x = 987654321;
        for (auto& c : b) {
            x = x * 1664525u + 1013904223u;
            // Takes the top byte, the best mixed part of the state; its range 0..255 covers every
            // byte value.
            c = static_cast<unsigned char>(x >> 24);
        }
        return b;
    }();
    return bytes;
}

const std::string& randomBase64() {
    static const std::string text = [] {
        const auto& b = randomBytes();
        std::string t(qv_base64_encode_len(b.size()), '\0');
        // The returned count is one more than the text length, hence the subtraction. The exact
        // length matters to EVP_DecodeBlock, which wants a multiple of four: 1048576 bytes encode
        // to 4 * 349526 = 1398104 characters.
        t.resize(qv_base64_encode(&t[0], b.data(), b.size(), false) - 1);
        return t;
    }();
    return text;
}

// Call this after the loop, when iterations() holds the finished count. Both sides of a pair must
// pass the same size per iteration, or their byte rates cannot be compared.
void setBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_GbkToWide_Qv(benchmark::State& state) {
    const std::string& gbk = mixedGbk();
    for (auto _ : state) {
        // The result string is created and freed inside the timed loop, as in the iconv variant,
        // so both sides pay for allocation.
        std::wstring wide = qv_gbkToWchar(gbk);
        benchmark::DoNotOptimize(wide.data());
    }
    setBytes(state, mixedGbk().size());
}

void BM_GbkToWide_Iconv(benchmark::State& state) {
    const std::string& gbk = mixedGbk();
    iconv_t cd = iconv_open("WCHAR_T", "CP936");
    for (auto _ : state) {
        // One wide character per input byte is the upper bound, reached by pure ASCII; two-byte
        // characters need half of that.
        std::wstring wide(gbk.size(), L'\0');
        char* in = const_cast<char*>(gbk.data());
        char* out = reinterpret_cast<char*>(&wide[0]);
        size_t inLeft = gbk.size(), outLeft = wide.size() * sizeof(wchar_t);
        // Puts the descriptor back in its initial state, so no pass inherits anything from the one
        // before.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv advances the pointers and lowers the counts it is given, which is why they are set
        // up anew in each pass. Leaving the loop after an error still reaches iconv_close.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            state.SkipWithError("iconv rejected the text");
            break;
        }
        // outLeft counts bytes, so it is divided back to characters. With a 4-byte wchar_t, 'a'
        // plus one two-byte character starts with 12 bytes, leaves 4, and 3 - 1 = 2 characters
        // remain.
        wide.resize(wide.size() - outLeft / sizeof(wchar_t));
        benchmark::DoNotOptimize(wide.data());
    }
    iconv_close(cd);
    setBytes(state, mixedGbk().size());
}

void BM_WideToGbk_Qv(benchmark::State& state) {
    const std::wstring& wide = mixedWide();
    for (auto _ : state) {
        std::string gbk = qv_wcharToGbk(wide);
        benchmark::DoNotOptimize(gbk.data());
    }
    // The rate counts GBK bytes in this direction too, so it does not depend on the size of
    // wchar_t.
    setBytes(state, mixedGbk().size());
}

void BM_WideToGbk_Iconv(benchmark::State& state) {
    const std::wstring& wide = mixedWide();
    iconv_t cd = iconv_open("CP936", "WCHAR_T");
    for (auto _ : state) {
        // CP936 needs at most two bytes per character, so the output cannot run out of room.
        std::string gbk(wide.size() * 2, '\0');
        char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(wide.data()));
        char* out = &gbk[0];
        size_t inLeft = wide.size() * sizeof(wchar_t), outLeft = gbk.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            state.SkipWithError("iconv rejected the text");
            break;
        }
        gbk.resize(gbk.size() - outLeft);
        benchmark::DoNotOptimize(gbk.data());
    }
    iconv_close(cd);
    setBytes(state, mixedGbk().size());
}

void BM_Base64Encode_Qv(benchmark::State& state) {
    const auto& bytes = randomBytes();
    // Unlike the text benchmarks, the buffer is allocated once outside the loop, leaving only the
    // encoder in the timing. ClobberMemory makes the compiler treat the written bytes as used.
    std::vector<char> out(qv_base64_encode_len(bytes.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv_base64_encode(out.data(), bytes.data(), bytes.size(), false));
        benchmark::ClobberMemory();
    }
    setBytes(state, bytes.size());
}

void BM_Base64Encode_OpenSsl(benchmark::State& state) {
    const auto& bytes = randomBytes();
    std::vector<unsigned char> out(qv_base64_encode_len(bytes.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_EncodeBlock(out.data(), bytes.data(), static_cast<int>(bytes.size())));
        benchmark::ClobberMemory();
    }
    setBytes(state, bytes.size());
}

void BM_Base64Decode_Qv(benchmark::State& state) {
    const std::string& text = randomBase64();
    std::vector<unsigned char> out(qv_base64_decode_len(text.c_str()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv_base64_decode(out.data(), text.c_str()));
        benchmark::ClobberMemory();
    }
    setBytes(state, randomBytes().size());
}

void BM_Base64Decode_OpenSsl(benchmark::State& state) {
    const std::string& text = randomBase64();
    // Decoding yields three bytes per four characters, padding included, so a buffer as long as
    // the text is ample.
    std::vector<unsigned char> out(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size())));
        benchmark::ClobberMemory();
    }
    setBytes(state, randomBytes().size());
}

// The names registered here are the ones main passes to speedRatio as strings; rename both
// together.
BENCHMARK(BM_GbkToWide_Qv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GbkToWide_Iconv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WideToGbk_Qv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WideToGbk_Iconv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64Encode_Qv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64Encode_OpenSsl)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64Decode_Qv)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64Decode_OpenSsl)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FigureReporter reporter;
    // The reporter receives the results during this call, so the ratios can be asked for only
    // afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("figure gbk_to_wide_vs_iconv %.2f ratio\n",
                reporter.speedRatio("BM_GbkToWide_Qv", "BM_GbkToWide_Iconv"));
    std::printf("figure wide_to_gbk_vs_iconv %.2f ratio\n",
                reporter.speedRatio("BM_WideToGbk_Qv", "BM_WideToGbk_Iconv"));
    std::printf("figure base64_encode_vs_openssl %.2f ratio\n",
                reporter.speedRatio("BM_Base64Encode_Qv", "BM_Base64Encode_OpenSsl"));
    std::printf("figure base64_decode_vs_openssl %.2f ratio\n",
                reporter.speedRatio("BM_Base64Decode_Qv", "BM_Base64Decode_OpenSsl"));
    return 0;
}
