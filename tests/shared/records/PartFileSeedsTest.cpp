// Small part files of every layout and kind of damage, each read with its
// expected result. With BRIXO_WRITE_PARTFILE_SEEDS set to a folder they are
// also written there as the fuzz seed corpus.
#include "shared/records/BrixoBKT.h"
#include "shared/records/BrixoNVF.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace brixo;
using fixtures::le32;
using fixtures::partFile;
using fixtures::put;

namespace {

// The fuzz target's cap on an inflated body: the bombs below inflate past it.
constexpr std::size_t kFuzzMaxBody = std::size_t(1) << 20;

// One reading case: the file's bytes, its name in the seed corpus, and what the decoder must
// return; these seeds expect 1 for a file that reads, -99 for one refused and 0 for the plain-text
// file.
struct Seed {
    QString name;
    QByteArray bytes;
    int result;
};

// A zeroed 607-byte header in which only offset 92 takes the count of parts and offset 606 the
// given byte.
QByteArray nvfHeader(std::uint8_t parts, std::uint8_t ext = 0)
{
    QByteArray h(607, '\0');
    h[92] = char(parts);
    h[606] = char(ext);
    return h;
}

// A zeroed part record of the given size with code texts at 16 and 64 and the blob length as a
// little-endian int32 at 3098, where the current layout keeps BlobLength.
QByteArray nvfPart(qsizetype bytes, std::int32_t blob)
{
    QByteArray r(bytes, '\0');
    put(r, 16, "SFJ");
    put(r, 64, "SFJ10-50");
    put(r, 3098, le32(blob));
    return r;
}

// Same for the other kind, whose blob length sits four bytes before the record's end: at 1555 in
// 1559 bytes, 1554 in 1558 and 1553 in 1557.
QByteArray bktPart(qsizetype bytes, qsizetype blobAt, std::int32_t blob)
{
    QByteArray r(bytes, '\0');
    put(r, 319, "PELT-1");
    put(r, blobAt, le32(blob));
    return r;
}

QList<Seed> seeds()
{
    TOrunFILE nvf;
    nvf.PartCount.set(1);
    nvf.ExtFlag.set(1);
    TOrunParts p;
    p.sinacd.setText(QStringLiteral("SFJ10-50"));
    p.MEMO.setText(QStringLiteral("メモ"));
    p.BlobLength.set(8);
    p.Blob = {'%', 'P', 'D', 'F', '-', '1', '.', '4'};
    nvf.Parts.push_back(p);
    // Written by the encoder; the same bytes also make the truncated seed below.
    const QByteArray written = encodeNvf(nvf);

    QList<Seed> s;
    s << Seed{"nvf-150-written", written, 1};
    // In version 140 a part record is 6131 bytes, and the three trailing bytes are the blob its
    // length of 3 announces.
    s << Seed{"nvf-140", partFile("FNVF", 140, nvfHeader(1) + nvfPart(6131, 3) + "abc"), 1};
    s << Seed{"nvf-130", partFile("FNVF", 130, nvfHeader(2) + nvfPart(3852, 3) + nvfPart(3852, 0)), 1};
    s << Seed{"nvf-120", partFile("FNVF", 120, nvfHeader(1) + nvfPart(3854, 0)), 1};
    s << Seed{"nvf-ext-zero-parts", partFile("FNVF", 150, nvfHeader(0, 1) + QByteArray(901, 'e')), 1};
    s << Seed{"nvf-151", partFile("FNVF", 151, nvfHeader(0)), -99};
    // Dropping the last 9 bytes cuts off the end of the compressed stream, so the read must fail.
    s << Seed{"nvf-truncated", written.left(written.size() - 9), -99};
    // A blob length of 0x7FFFFFFF claims far more bytes than follow the part.
    s << Seed{"nvf-huge-blob", partFile("FNVF", 150, nvfHeader(1) + nvfPart(6881, 0x7FFFFFFF)), -99};
    s << Seed{"nvf-text", "SFJ10-50\r\n", 0};
    // A few kilobytes that inflate to 4 MiB, with and without a blob length
    // that claims more than there is.
    const auto bomb = [](const char *magic, std::uint16_t version, const QByteArray &records) {
        // Magic, version and a stream that inflates to the records plus 4 MiB of zeros, four times
        // kFuzzMaxBody.
        return QByteArray(magic, 4) + fixtures::le16(version) + fixtures::zlibBomb(records, 4u << 20);
    };
    s << Seed{"nvf-bomb", bomb("FNVF", 150, nvfHeader(1) + nvfPart(6881, 0)), -99};
    s << Seed{"nvf-bomb-blob", bomb("FNVF", 150, nvfHeader(1) + nvfPart(6881, 0x7FFFFFFF)), -99};

    TPeltFILE bkt;
    bkt.PartCount.set(1);
    TPeltParts b;
    b.sinacd.setText("PELT-1");
    b.BlobLength.set(2);
    b.Blob = {1, 2};
    bkt.Parts.push_back(b);
    s << Seed{"bkt-120-written", encodeBkt(bkt), 1};
    QByteArray bh(606, '\0');
    bh[92] = 1;
    s << Seed{"bkt-110", partFile("FBKT", 110, bh + bktPart(1558, 1554, 2) + "xy"), 1};
    s << Seed{"bkt-100", partFile("FBKT", 100, bh + bktPart(1557, 1553, 0)), 1};
    s << Seed{"bkt-121-one-part", partFile("FBKT", 121, bh + bktPart(1559, 1555, 0)), -99};
    s << Seed{"bkt-121-no-parts", partFile("FBKT", 121, QByteArray(606, '\0')), 1};
    s << Seed{"bkt-bomb", bomb("FBKT", 120, bh + bktPart(1559, 1555, 0)), -99};
    return s;
}

TEST(PartFileSeeds, ReadWithTheirResults)
{
    const QString out = qEnvironmentVariable("BRIXO_WRITE_PARTFILE_SEEDS");
    for (const Seed &seed : seeds()) {
        TOrunFILE n;
        TPeltFILE b;
        const bool isBkt = seed.name.startsWith("bkt");
        // The name prefix picks the decoder; both get kFuzzMaxBody as their cap, which the bomb
        // seeds exceed.
        EXPECT_EQ(isBkt ? decodeBkt(seed.bytes, b, kFuzzMaxBody) : decodeNvf(seed.bytes, n, kFuzzMaxBody), seed.result)
            << seed.name.toStdString();
        // Seeds are written even when their expectation fails, since EXPECT_EQ does not stop the
        // loop.
        if (!out.isEmpty())
            testsupport::writeFile(out + "/" + seed.name, seed.bytes);
    }
}

} // namespace
