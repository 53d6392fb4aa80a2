// The chart file (".oc2"): a chart model, whole, in a versioned binary layout
// of our own (little-endian):
//   "QXCHART2" magic, u16 version (1),
//   i32 group type, i32 data layout, u8 header shown, text header,
//   u32 line colour 0xRRGGBB, i32 line pattern, i32 symbol,
//   axis x, axis y: text title, u8 min automatic, f64 min, u8 max automatic,
//     f64 max, u8 spacing automatic, f64 spacing, i32 annotation, i32 label rotation,
//     u8 tick labels shown,
//   u8 editor allowed, u32 n, n x (i16 item, u8 on) in rising item order,
//   u32 points, the points' x (f64 each), the points' y (f64 each; NaN: no value),
//   u32 labels, each u32 point number (rising, 1 to points) and a text,
// and nothing after it.  A text is u32 byte length and that many UTF-8 bytes.
//
// A chart file comes from outside: the reader checks every count against the
// bytes left, every code against its values and every size against a cap,
// and refuses the whole file on any fault; nothing is half read.
#pragma once
#include <QByteArray>
#include <QString>
#include <string>

#include "QxChart2DModel.h"

namespace quendrix {

constexpr uint16_t QxChartFileVersion = 1;
constexpr int32_t QxChartFileMaxPoints = 4'000'000;
constexpr int32_t QxChartFileMaxText = 32'768;       // bytes of one text
constexpr int32_t QxChartFileMaxEditorItems = 4'096;
constexpr qint64 QxChartFileMaxBytes = 128LL * 1024 * 1024;

// The file's bytes; without data the file holds no points and no labels.
QByteArray EncodeChart2D(const QxChart2DModel& model, bool withData);
// Reads the bytes into `out` only when the whole file is sound.
bool DecodeChart2D(const QByteArray& bytes, QxChart2DModel& out);

class CheckedFileWriter;

// Written through the checked writer: the old file stays whole unless every
// byte was written and made durable.
bool SaveChart2DFile(const QString& path, const QxChart2DModel& model, bool withData);
// The file's bytes handed to `out`, which puts them in place (alone or with other files).
bool SaveChart2DFile(CheckedFileWriter& out, const QxChart2DModel& model, bool withData);
// Only a regular file is read (a named pipe would wait for ever).  On failure
// `why`, when given, says what is wrong with the file, to follow "the chart
// file NAME ": "does not exist", "is not a chart file, or it is damaged" ...
bool LoadChart2DFile(const QString& path, QxChart2DModel& out, std::string* why = nullptr);
// The two halves of LoadChart2DFile: the file's bytes read whole, and those
// bytes taken into `out` (an open reads its chart files before it shows
// them, so that it reads all its files of one save).
bool ReadChart2DFile(const QString& path, QByteArray& bytes, std::string* why = nullptr);
bool LoadChart2DBytes(const QByteArray& bytes, QxChart2DModel& out, std::string* why = nullptr);

}  // namespace quendrix
