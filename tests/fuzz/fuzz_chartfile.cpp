// Fuzz target for the chart-file reader (clang's libFuzzer; built and run by
// scripts/fuzz).  Any input is either refused or decodes into a model that
// encodes to bytes which decode to the same model and encode the same again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "QxChart2DFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendrix;
    QxChart2DModel first;
    if (!DecodeChart2D(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), first)) return 0;
    const QByteArray once = EncodeChart2D(first, true);
    QxChart2DModel second;
    if (!DecodeChart2D(once, second) || !(second == first) || EncodeChart2D(second, true) != once) {
        std::fprintf(stderr, "chart file does not read back as written\n");
        std::abort();
    }
    return 0;
}
