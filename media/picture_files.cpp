// Reading and decoding picture files: the bytes come from the file named by
// the scenario, byte for byte; the pixels come from Qt's image readers, made
// to give the same picture every time.
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/quoted.h"
#include "base/scenario_error.h"
#include "media/bitmap_header.h"
#include "media/picture_area.h"
#include "media/picture_bytes.h"
#include "media/picture_size.h"

namespace zantera {

namespace {

const char* ReaderFormat(PictureKind kind) {
    switch (kind) {
    case PictureKind::Bitmap: return "bmp";
    case PictureKind::Png: return "png";
    case PictureKind::Jpeg: return "jpeg";
    case PictureKind::Gif: return "gif";
    }
    return "bmp";
}

// The CRC-32 of PNG chunks.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Why a PNG file that failed to decode is broken, from its chunks: the
// decoder checks no checksums and says the same for every fault. Empty when
// the chunks look whole.
std::string PngFault(const QByteArray& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    const auto size = static_cast<std::size_t>(file.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return "it does not begin with the PNG signature";
    for (std::size_t at = 8;;) {
        if (at == size) return "the file ends at byte " + std::to_string(size) + ", before its IEND chunk";
        if (size - at < 8) {
            return "the file ends at byte " + std::to_string(size) + ", inside the head of a chunk at byte " +
                   std::to_string(at);
        }
        const std::uint32_t length = BigEndian32(bytes + at);
        const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
        if (std::uint64_t{length} + 12 > size - at) {
            return "the file ends at byte " + std::to_string(size) + ", inside its " + type + " chunk of " +
                   std::to_string(length) + " bytes at byte " + std::to_string(at);
        }
        if (Crc32(bytes + at + 4, length + 4) != BigEndian32(bytes + at + 8 + length)) {
            return "its " + type + " chunk at byte " + std::to_string(at) + " fails its CRC check";
        }
        if (type == "IEND") return {};
        at += 12 + std::size_t{length};
    }
}

// Why a picture failed, beyond the reader's own words, which are the same
// for every fault: what the reader said as warnings of the toolkit (the
// JPEG and GIF readers say why there), and for a PNG file what is wrong
// with its chunks (that reader says why only on standard error). Gathered
// while a picture decodes, it joins the error.
class DecoderReasons {
public:
    DecoderReasons(const QByteArray& bytes, PictureKind kind)
        : bytes_(bytes), kind_(kind), outer_(active_), previous_(qInstallMessageHandler(&Collect)) {
        active_ = this;
    }
    ~DecoderReasons() {
        qInstallMessageHandler(previous_);
        active_ = outer_;
    }
    DecoderReasons(const DecoderReasons&) = delete;
    DecoderReasons& operator=(const DecoderReasons&) = delete;

    // "; "-joined, or "" when there is nothing to add.
    static std::string Why() {
        if (active_ == nullptr) return {};
        std::vector<std::string> reasons = active_->said_;
        if (active_->kind_ == PictureKind::Png) {
            if (std::string fault = PngFault(active_->bytes_); !fault.empty()) reasons.push_back(std::move(fault));
        }
        std::string out;
        for (const std::string& reason : reasons) out += (out.empty() ? "" : "; ") + reason;
        return out;
    }

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        // The picture is decoded more than once, and a broken file can make
        // a reader say the same thing for every row: each thing once.
        if (active_ == nullptr || active_->said_.size() >= 4) return;
        std::string line = message.trimmed().toStdString();
        if (std::find(active_->said_.begin(), active_->said_.end(), line) == active_->said_.end()) {
            active_->said_.push_back(std::move(line));
        }
    }

    static inline DecoderReasons* active_ = nullptr;
    const QByteArray& bytes_;
    PictureKind kind_;
    DecoderReasons* outer_;
    QtMessageHandler previous_;
    std::vector<std::string> said_;
};

[[noreturn]] void CannotDecode(const std::string& name, const std::string& reason) {
    const std::string why = DecoderReasons::Why();
    throw ScenarioError("Picture file " + Quoted(name) + " cannot be decoded: " + reason +
                        (why.empty() ? "" : " (" + why + ")"));
}

void CheckPictureSize(QSize size, const std::string& name) {
    if (const auto fault = PictureSizeFault(size.width(), size.height())) CannotDecode(name, *fault);
}

// One decoding pass into a picture the caller has filled with `fill`.
// Readers that keep the picture they are given write only the pixels the
// file really has; `kept` says whether this reader did.
QImage DecodeInto(const QByteArray& bytes, PictureKind kind, QSize size, QImage::Format format, unsigned char fill,
                  const std::string& name, bool& kept) {
    QImage image(size, format);
    if (image.isNull()) CannotDecode(name, "there is not enough memory for its pixels");
    std::memset(image.bits(), fill, static_cast<std::size_t>(image.sizeInBytes()));
    const uchar* const before = image.constBits();

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, ReaderFormat(kind));
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image)) CannotDecode(name, reader.errorString().toStdString());
    kept = image.constBits() == before;
    return image;
}

bool SamePixel(const QImage& a, const QImage& b, int x, int y) {
    const int depth = a.depth();
    if (depth < 8) return a.pixelIndex(x, y) == b.pixelIndex(x, y);
    const qsizetype bytes = depth / 8;
    return std::memcmp(a.constScanLine(y) + x * bytes, b.constScanLine(y) + x * bytes,
                       static_cast<std::size_t>(bytes)) == 0;
}

// Pixels every way opaque: a bitmap's alpha byte is ignored (the window never
// blended bitmaps), other pictures are laid over the black background.
QImage OpaqueRgb32(QImage image, PictureKind kind) {
    const bool ignoreAlpha = kind == PictureKind::Bitmap;
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        // An index past the palette's end draws black, whatever the library
        // would make of it.
        QList<QRgb> table = image.colorTable();
        const qsizetype full = qsizetype{1} << image.depth();
        if (table.size() < full) table.resize(full, qRgb(0, 0, 0));
        if (ignoreAlpha) {
            // Every colour of the palette opaque makes each pixel its colour
            // as it is: one pass over the pixels instead of two.
            for (QRgb& colour : table) colour |= 0xff000000u;
            image.setColorTable(table);
            return image.convertToFormat(QImage::Format_RGB32);
        }
        image.setColorTable(table);
    }
    image = image.convertToFormat(ignoreAlpha ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] |= 0xff000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Decodes onto black: the file is decoded twice, into a picture of all
// zero bits and into one of all one bits. A pixel that comes out the same
// both times was written by the decoder; one that differs was never written
// (a truncated run-length stream, a skipped run) and is drawn black. So a
// broken file draws the same pixels on every run, never leftover memory.
QImage DecodeOntoBlack(const QByteArray& bytes, PictureKind kind, std::optional<QSize> knownSize,
                       const std::string& name) {
    const DecoderReasons reasons(bytes, kind);
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, ReaderFormat(kind));
        reader.setAutoDetectImageFormat(false);
        if (!reader.canRead()) CannotDecode(name, "it is not a " + std::string(ReaderFormat(kind)) + " file");
        size = knownSize ? *knownSize : reader.size();
        format = reader.imageFormat();
    }
    // A size the header claims is checked before anything is decoded, even
    // where the reader cannot tell the pixel format beforehand.
    if (size.isValid()) CheckPictureSize(size, name);
    if (!size.isValid() || format == QImage::Format_Invalid) {
        // A reader that cannot tell the size beforehand makes its own
        // picture and writes every pixel of it.
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, ReaderFormat(kind));
        reader.setAutoDetectImageFormat(false);
        QImage image;
        if (!reader.read(&image)) CannotDecode(name, reader.errorString().toStdString());
        CheckPictureSize(image.size(), name);
        return OpaqueRgb32(std::move(image), kind);
    }

    QImage zeros;
    QImage ones;
    bool keptZeros = false;
    bool keptOnes = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        zeros = DecodeInto(bytes, kind, size, format, 0x00, name, keptZeros);
        ones = DecodeInto(bytes, kind, size, format, 0xff, name, keptOnes);
        if (keptZeros && keptOnes) break;
        // The reader made a picture of its own kind: offer it that kind.
        size = zeros.size();
        format = zeros.format();
    }
    if (ones.size() != zeros.size() || ones.format() != zeros.format()) {
        CannotDecode(name, "it decodes differently from one pass to the next");
    }

    QImage result = OpaqueRgb32(zeros, kind);
    for (int y = 0; y < zeros.height(); ++y) {
        if (std::memcmp(zeros.constScanLine(y), ones.constScanLine(y),
                        static_cast<std::size_t>(zeros.bytesPerLine())) == 0) {
            continue;
        }
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < zeros.width(); ++x) {
            if (!SamePixel(zeros, ones, x, y)) row[x] = qRgb(0, 0, 0);
        }
    }
    return result;
}

// The decoder widens a channel of n bits by shifting it left, so the top of
// a 5-bit channel comes out 248, not 255. Scale every narrow channel of a
// 16- or 32-bit bitmap to the full range instead: 0 stays 0, the top value
// becomes 255 and the steps in between are even.
void WidenChannels(QImage& image, const BitmapLayout& layout) {
    std::array<std::array<std::uint8_t, 256>, 3> tables{};
    bool any = false;
    for (std::size_t c = 0; c < 3; ++c) {
        const int bits = std::popcount(layout.masks[c]);
        for (int value = 0; value < 256; ++value) {
            int widened = value;
            if (bits > 0 && bits < 8) {
                const int top = (1 << bits) - 1;
                const int level = value >> (8 - bits);
                widened = (level * 255 + top / 2) / top;
                any = true;
            }
            tables[c][static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(widened);
        }
    }
    if (!any) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgb(tables[0][static_cast<std::size_t>(qRed(p))], tables[1][static_cast<std::size_t>(qGreen(p))],
                          tables[2][static_cast<std::size_t>(qBlue(p))]);
        }
    }
}

}  // namespace

QImage DecodeBitmap(const QByteArray& bytes, const std::string& nameForErrors) {
    const BitmapLayout layout =
        CheckBitmapHeader(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), nameForErrors);
    // The reader gives a top-down bitmap a negative height until it has
    // read it; the header's own size is the one to decode into.
    QImage image = DecodeOntoBlack(bytes, PictureKind::Bitmap, QSize(layout.width, layout.rows), nameForErrors);
    if (layout.hasMasks) WidenChannels(image, layout);
    return image;
}

QImage LoadPictureFile(const std::string& fileName) {
    const PictureKind kind = PictureKindOf(fileName);
    const QByteArray bytes = QByteArray::fromStdString(ReadPictureBytes(fileName));
    if (kind == PictureKind::Bitmap) return DecodeBitmap(bytes, fileName);
    return DecodeOntoBlack(bytes, kind, std::nullopt, fileName);
}

QImage LoadBitmapFile(const std::string& fileName) {
    return DecodeBitmap(QByteArray::fromStdString(ReadPictureBytes(fileName)), fileName);
}

}  // namespace zantera
