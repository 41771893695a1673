#include "workbench/orvanedoc.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "questions/test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The view's side as the document sees it.
class FakeView : public DocumentView
{
public:
    CPNTest* GetTest() const override { return test.get(); }
    void SetTest(std::unique_ptr<CPNTest> t) override
    {
        test = std::move(t);
        ++testsSet;
    }
    bool GetConnectionCheck() const override { return requested; }
    void MarkSolutionCopy() override
    {
        if (test)
            test->SetCheckLocked(true);
        requested = false;
        ++solutionMarks;
    }
    void SetConnectionCheck(bool r, bool a) override
    {
        requested = r;
        active = a;
    }

    std::unique_ptr<CPNTest> test;
    bool requested = false;
    bool active = false;
    int testsSet = 0;
    int solutionMarks = 0;
};

std::unique_ptr<CPNTest> SampleTest()
{
    auto test = std::make_unique<CPNTest>();
    auto question = std::make_shared<CPNQuestion>(0);
    question->SetTitle(u"Voľné kreslenie");
    auto net = std::make_unique<CPNPetriNet>();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 80);
    question->SetNet(std::move(net));
    test->AddQuestion(question);
    return test;
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orvanedoc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    std::filesystem::path dir;
    FakeView view;
    COrvaneDoc doc{view};
};

TEST_F(DocumentTest, SavedDocumentStartsWithTheCheckByteAndReopensByteIdentical)
{
    view.test = SampleTest();
    view.requested = true;
    ASSERT_TRUE(doc.OnSaveDocument(Path("a.Ovnt")));
    const auto saved = ReadFileBytes(Path("a.Ovnt"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(doc.GetTitle(), "a.Ovnt");

    FakeView other;
    COrvaneDoc reopened(other);
    ASSERT_EQ(reopened.OnOpenDocument(Path("a.Ovnt")), COrvaneDoc::LoadResult::Loaded);
    ASSERT_NE(other.test, nullptr);
    EXPECT_TRUE(other.requested);
    EXPECT_TRUE(other.active);
    ASSERT_TRUE(reopened.OnSaveDocument(Path("b.Ovnt")));
    EXPECT_EQ(ReadFileBytes(Path("b.Ovnt")), saved);
}

TEST_F(DocumentTest, NoTestIsTheFlagAndTheNullReference)
{
    EXPECT_EQ(doc.Store(false), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(DocumentTest, SolutionCopyIsEmptyAndLocksTheCheck)
{
    view.test = SampleTest();
    view.requested = true;
    ASSERT_TRUE(doc.OnSaveDocument(Path("s.Ovns")));
    EXPECT_TRUE(ReadFileBytes(Path("s.Ovns")).empty());
    EXPECT_TRUE(view.test->IsCheckLocked());
    EXPECT_FALSE(view.requested);

    // Opening one keeps the test shown and locks it; the check stays off.
    FakeView other;
    other.test = SampleTest();
    other.requested = true;
    COrvaneDoc opened(other);
    ASSERT_EQ(opened.OnOpenDocument(Path("s.Ovns")), COrvaneDoc::LoadResult::Loaded);
    EXPECT_EQ(other.testsSet, 0);
    EXPECT_TRUE(other.test->IsCheckLocked());
    EXPECT_FALSE(other.requested);
    EXPECT_FALSE(other.active);
}

TEST_F(DocumentTest, OnlyTheExactSuffixMakesASolutionCopy)
{
    const struct
    {
        const char* path;
        bool solution;
    } rows[] = {{"x.Ovns", true},  {"x.ovns", false}, {"x.OVNS", false}, {"Ovns", true},
                {"x.Ovnt", false}, {"xOvns", true},   {"vns", false}};
    for (const auto& row : rows)
        EXPECT_EQ(COrvaneDoc::IsSolutionCopy(row.path), row.solution) << row.path;

    view.test = SampleTest();
    ASSERT_TRUE(doc.OnSaveDocument(Path("x.ovns")));
    EXPECT_FALSE(ReadFileBytes(Path("x.ovns")).empty());
    EXPECT_FALSE(view.test->IsCheckLocked());
}

TEST_F(DocumentTest, DamagedOrMissingFileChangesNothing)
{
    view.test = SampleTest();
    CPNTest* shown = view.test.get();
    ASSERT_TRUE(doc.OnSaveDocument(Path("good.Ovnt")));
    auto bytes = ReadFileBytes(Path("good.Ovnt"));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteFileBytes(Path("bad.Ovnt"), bytes));

    std::string error;
    EXPECT_EQ(doc.OnOpenDocument(Path("bad.Ovnt"), &error), COrvaneDoc::LoadResult::Damaged);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.OnOpenDocument(Path("missing.Ovnt")), COrvaneDoc::LoadResult::CannotOpen);
    EXPECT_EQ(view.test.get(), shown);
    EXPECT_EQ(doc.GetPathName(), Path("good.Ovnt"));
}

TEST_F(DocumentTest, ModifiedByTheFlagOrByAnyChangeSinceTheLastSave)
{
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    view.test = SampleTest();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(Path("m.Ovnt")));
    EXPECT_FALSE(doc.IsModified());
    view.test->GetCurrent()->GetNet()->AddPlace(9, 10, 10);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
