// Fuzz target for the project-file reader (clang's libFuzzer; built and run
// by scripts/fuzz).  Any input must either be refused with QNPFormatError or
// decode into values that encode to a file which decodes and encodes to the
// very same bytes again; read piece by piece, in pieces of a few bytes, it
// must give the same values or the same refusal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QNPCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendrix;
    QNPStagingRec first, pieces;
    std::string refusal, piecesRefusal;
    try {
        DecodeProjectFile(reinterpret_cast<const char*>(data), size, first);
    } catch (const QNPFormatError& e) {
        refusal = e.what();
    }
    size_t at = 0;
    QNPReader byPieces(size, [&](char* to, size_t n) {
        n = std::min(n, size - at);
        std::memcpy(to, data + at, n);
        at += n;
        return n;
    }, 3);
    try {
        DecodeProjectFile(byPieces, pieces);
    } catch (const QNPFormatError& e) {
        piecesRefusal = e.what();
    }
    // Compared by their bytes: a NaN read from the file is never equal to itself.
    if (refusal != piecesRefusal || (refusal.empty() && EncodeStaging(pieces) != EncodeStaging(first))) {
        std::fprintf(stderr, "reading piece by piece differs from reading at once\n");
        std::abort();
    }
    if (!refusal.empty()) return 0;
    const std::string once = EncodeStaging(first);
    QNPStagingRec second;
    DecodeProjectFile(once.data(), once.size(), second);  // a file we wrote must read back
    if (EncodeStaging(second) != once) {
        std::fprintf(stderr, "project file does not read back as written\n");
        std::abort();
    }
    return 0;
}
