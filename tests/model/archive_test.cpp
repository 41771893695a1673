#include "model/archive.h"
#include "model/petrinet.h"

#include "bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

using namespace testbytes;

namespace {

Bytes Store(const CObject* object)
{
    CArchive ar(NetClasses());
    ar.WriteObject(object);
    return ar.Bytes();
}

Bytes StoreString(const std::u16string& text)
{
    CArchive ar(NetClasses());
    ar << text;
    return ar.Bytes();
}

std::u16string LoadString(const Bytes& bytes)
{
    CArchive ar(bytes, NetClasses());
    std::u16string text;
    ar >> text;
    EXPECT_TRUE(ar.AtEnd());
    return text;
}

ArchiveError::Cause FailureOf(const Bytes& bytes)
{
    try {
        CArchive ar(bytes, NetClasses());
        ar.ReadOwned<CPNPetriNet>();
    } catch (const ArchiveError& error) {
        return error.cause();
    }
    ADD_FAILURE() << "the damaged archive was read without error";
    return ArchiveError::Cause::Generic;
}

// The one-place net: id 1 at (100, 100) with its default label, no arcs.
Bytes OnePlaceNet()
{
    Bytes b;
    ClassRecord(b, "CPNPetriNet");
    Int(b, 1);
    Int(b, 1001);
    ClassRecord(b, "CPNPlace");
    Int(b, 1), Int(b, 100), Int(b, 100);
    ClassRecord(b, "CPNLabel");
    Int(b, -1), Int(b, -20), Int(b, -25);
    WideString(b, u"Place.1");
    Append(b, {0x01});
    Int(b, 20), Int(b, 32767), Int(b, 0);
    Int(b, -1), Int(b, -1), Int(b, -1);
    return b;
}

} // namespace

TEST(Archive, OnePlaceNetIsWrittenByteForByte)
{
    CPNPetriNet net;
    net.AddPlace(1, 100, 100);
    EXPECT_EQ(Store(&net), OnePlaceNet());
}

TEST(Archive, SecondObjectsOfAClassUseClassBackReferences)
{
    CPNPetriNet net;
    net.AddPlace(1, 100, 100);
    net.AddPlace(2, 50, 60);
    const Bytes bytes = Store(&net);
    // After the first place's record and body, the second place: type, class 3, then its label class 5.
    Bytes second;
    Int(second, 1001);
    Append(second, {0x03, 0x80});
    Int(second, 2), Int(second, 50), Int(second, 60);
    Append(second, {0x05, 0x80});
    const auto found = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
    EXPECT_NE(found, bytes.end());
}

TEST(Archive, AnObjectWrittenTwiceBecomesABackReference)
{
    CPNLabel label(-1, -20, -25, u"Place.1", true);
    CArchive ar(NetClasses());
    ar.WriteObject(&label);
    const std::size_t first = ar.Bytes().size();
    ar.WriteObject(&label);
    EXPECT_EQ(Bytes(ar.Bytes().begin() + first, ar.Bytes().end()), (Bytes{0x02, 0x00}));

    // Shared reading gives the same object back; owned reading refuses to own it twice.
    CArchive shared(ar.Bytes(), NetClasses());
    auto a = shared.ReadShared<CPNLabel>();
    auto b = shared.ReadShared<CPNLabel>();
    EXPECT_EQ(a, b);
    CArchive owned(ar.Bytes(), NetClasses());
    owned.ReadOwned<CPNLabel>();
    EXPECT_THROW(owned.ReadOwned<CPNLabel>(), ArchiveError);
}

TEST(Archive, IndicesBeyondFifteenBitsUseTheEscape)
{
    // 0x7FFF labels: the last ones are recorded at indices past 0x7FFF and referred to by the escape.
    std::vector<std::unique_ptr<CPNLabel>> labels;
    CArchive ar(NetClasses());
    for (int i = 0; i < 0x4000; ++i) {
        labels.push_back(std::make_unique<CPNLabel>(i, 0, 0, u"", false));
        ar.WriteObject(labels.back().get());
    }
    const std::size_t before = ar.Bytes().size();
    ar.WriteObject(labels.back().get()); // class at 1, objects at 2..0x4001
    EXPECT_EQ(Bytes(ar.Bytes().begin() + before, ar.Bytes().end()), (Bytes{0x01, 0x40}));
    for (int i = 0; i < 0x4000; ++i) {
        labels.push_back(std::make_unique<CPNLabel>(i, 0, 0, u"", false));
        ar.WriteObject(labels.back().get());
    }
    const std::size_t escaped = ar.Bytes().size();
    ar.WriteObject(labels.back().get()); // index 0x8001
    EXPECT_EQ(Bytes(ar.Bytes().begin() + escaped, ar.Bytes().end()),
              (Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}));

    CArchive in(ar.Bytes(), NetClasses());
    std::vector<std::shared_ptr<CPNLabel>> read;
    for (int i = 0; i < 0x4000; ++i)
        read.push_back(in.ReadShared<CPNLabel>());
    EXPECT_EQ(in.ReadShared<CPNLabel>(), read.back());
    for (int i = 0; i < 0x4000; ++i)
        read.push_back(in.ReadShared<CPNLabel>());
    EXPECT_EQ(in.ReadShared<CPNLabel>(), read.back());
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, TheIndexAtExactly0x7FFFTakesTheEscape)
{
    // The class takes index 1, the labels 2..0x7FFF: the last one's index no longer fits a tag.
    std::vector<std::unique_ptr<CPNLabel>> labels;
    CArchive ar(NetClasses());
    for (int i = 0; i < 0x7FFE; ++i) {
        labels.push_back(std::make_unique<CPNLabel>(i, 0, 0, u"", false));
        ar.WriteObject(labels.back().get());
    }
    std::size_t before = ar.Bytes().size();
    ar.WriteObject(labels[labels.size() - 2].get());
    EXPECT_EQ(Bytes(ar.Bytes().begin() + before, ar.Bytes().end()), (Bytes{0xFE, 0x7F}));
    before = ar.Bytes().size();
    ar.WriteObject(labels.back().get());
    EXPECT_EQ(Bytes(ar.Bytes().begin() + before, ar.Bytes().end()),
              (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}));

    CArchive in(ar.Bytes(), NetClasses());
    std::vector<std::shared_ptr<CPNLabel>> read;
    for (int i = 0; i < 0x7FFE; ++i)
        read.push_back(in.ReadShared<CPNLabel>());
    EXPECT_EQ(in.ReadShared<CPNLabel>(), read[read.size() - 2]);
    EXPECT_EQ(in.ReadShared<CPNLabel>(), read.back());
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, StringLengthPrefixSwitchesAtItsLimits)
{
    struct Row
    {
        std::size_t length;
        Bytes prefix;
    };
    const Row rows[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {7, {0xFF, 0xFE, 0xFF, 0x07}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Row& row : rows) {
        const std::u16string text(row.length, u'ž');
        const Bytes bytes = StoreString(text);
        ASSERT_EQ(bytes.size(), row.prefix.size() + 2 * row.length) << row.length;
        EXPECT_TRUE(std::equal(row.prefix.begin(), row.prefix.end(), bytes.begin())) << row.length;
        EXPECT_EQ(LoadString(bytes), text) << row.length;
    }
}

TEST(Archive, EightBitStringsAreReadFromCodePage1250)
{
    EXPECT_EQ(LoadString({0x05, 'P', 0xEC, 0x9A, 0x9E, 0xE1}), u"Pěšžá");
    // An 8-bit string with a WORD length.
    Bytes longer{0xFF, 0x00, 0x01};
    longer.insert(longer.end(), 256, 'a');
    EXPECT_EQ(LoadString(longer), std::u16string(256, u'a'));
}

TEST(Archive, PrimitivesAreLittleEndian)
{
    CArchive ar(NetClasses());
    ar << std::int32_t(-2) << std::uint16_t(0x1234) << true << std::int64_t(0x0102030405060708);
    EXPECT_EQ(ar.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x01, 8, 7, 6, 5, 4, 3, 2, 1}));
    CArchive in(ar.Bytes(), NetClasses());
    std::int32_t i = 0;
    std::uint16_t w = 0;
    bool flag = false;
    std::int64_t l = 0;
    in >> i >> w >> flag >> l;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_TRUE(flag);
    EXPECT_EQ(l, 0x0102030405060708);
    EXPECT_THROW(in << std::int32_t(1), ArchiveError);
    EXPECT_THROW(ar >> i, ArchiveError);
}

TEST(Archive, EveryTruncationIsAnEndOfFileError)
{
    CPNPetriNet net;
    net.AddPlace(1, 100, 100);
    net.AddTransition(2, 200, 80);
    net.AddBendPoint(3, 150, 100, true);
    const Bytes whole = Store(&net);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(FailureOf(cut), ArchiveError::Cause::EndOfFile) << "cut at " << size;
    }
}

TEST(Archive, DamagedClassRecordsAndReferencesAreTypedErrors)
{
    struct Row
    {
        const char* what;
        Bytes bytes;
        ArchiveError::Cause cause;
    };
    Bytes unknown;
    ClassRecord(unknown, "CPNWhatever");
    Bytes wrongSchema{0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00};
    wrongSchema.insert(wrongSchema.end(), {'C', 'P', 'N', 'P', 'e', 't', 'r', 'i', 'N', 'e', 't'});
    Bytes longName{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00};
    longName.insert(longName.end(), 64, 'A');
    Bytes otherClass;
    ClassRecord(otherClass, "CPNPlace");
    Bytes hugeString = OnePlaceNet();
    // The label's text claims 0x7FFFFFFF characters.
    const Bytes marker{0xFF, 0xFE, 0xFF, 0x07};
    auto at = std::search(hugeString.begin(), hugeString.end(), marker.begin(), marker.end());
    const auto offset = at - hugeString.begin() + 3;
    hugeString[offset] = 0xFF;
    hugeString.insert(hugeString.begin() + offset + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    Bytes badType = OnePlaceNet();
    badType[21] = 0xEC; // the type code 1001 becomes 1004, a label, which the list never holds

    const Row rows[] = {
        {"unknown class", unknown, ArchiveError::Cause::BadClass},
        {"wrong schema", wrongSchema, ArchiveError::Cause::BadSchema},
        {"class name of 64 characters", longName, ArchiveError::Cause::BadClass},
        {"another class than expected", otherClass, ArchiveError::Cause::BadClass},
        {"object back-reference past the end", {0x05, 0x00}, ArchiveError::Cause::BadIndex},
        {"class back-reference past the end", {0x09, 0x80}, ArchiveError::Cause::BadIndex},
        {"class back-reference to index 0", {0x00, 0x80}, ArchiveError::Cause::BadIndex},
        {"escaped back-reference past the end",
         {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00},
         ArchiveError::Cause::BadIndex},
        {"huge string length", hugeString, ArchiveError::Cause::EndOfFile},
        {"unknown net object type", badType, ArchiveError::Cause::Generic},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FailureOf(row.bytes), row.cause) << row.what;
}

TEST(Archive, ABackReferenceToAClassWhereAnObjectIsExpectedIsABadIndex)
{
    // Index 1 is the net's class record, not an object.
    Bytes bytes;
    ClassRecord(bytes, "CPNPetriNet");
    Int(bytes, 1);
    Int(bytes, 1001);
    Append(bytes, {0x01, 0x00});
    EXPECT_EQ(FailureOf(bytes), ArchiveError::Cause::BadIndex);
}

TEST(Archive, FilesAreReplacedWhole)
{
    const std::string path = testing::TempDir() + "archive_test_file";
    ASSERT_TRUE(WriteFileBytes(path, Bytes{1, 2, 3}));
    ASSERT_TRUE(WriteFileBytes(path, Bytes{4}));
    EXPECT_EQ(ReadFileBytes(path), Bytes{4});
    EXPECT_FALSE(WriteFileBytes(testing::TempDir() + "no/such/folder/file", Bytes{1}));
    EXPECT_THROW(ReadFileBytes(testing::TempDir() + "no-such-file"), std::runtime_error);
}

TEST(Archive, OwnerOnlyFilesLeaveNoTemporaryFileBehind)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "archive_test_owner_only";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "secret";
    ASSERT_TRUE(WriteFileBytes(file.string(), Bytes{1}, FileAccess::OwnerOnly));
    ASSERT_TRUE(WriteFileBytes(file.string(), Bytes{2}, FileAccess::OwnerOnly));
    EXPECT_EQ(ReadFileBytes(file.string()), Bytes{2});
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
#endif
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}
