#include "server/admin/usercsv.h"

#include "admintest.h"

#include <gtest/gtest.h>

namespace {

struct CsvCase
{
    const char* name;
    std::string text;
    std::vector<std::pair<std::u16string, std::u16string>> students;
    std::vector<int> firstLines;
};

class ReadStudentCsvTest : public ::testing::TestWithParam<CsvCase>
{
};

TEST_P(ReadStudentCsvTest, SplitsLoginsAndNames)
{
    const CsvCase& row = GetParam();
    const CsvReading reading = ReadStudentCsv(row.text);
    std::vector<std::pair<std::u16string, std::u16string>> students;
    std::vector<int> lines;
    for (const CsvStudent& student : reading.students) {
        students.emplace_back(student.login, student.name);
        lines.push_back(student.line);
    }
    EXPECT_EQ(students, row.students);
    EXPECT_EQ(lines, row.firstLines);
    EXPECT_TRUE(reading.refused.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ReadStudentCsvTest,
                         ::testing::Values(CsvCase{"WithoutHeader",
                                                   "jana,Jana Nováková\neva,Eva Malá\n",
                                                   {{u"jana", u"Jana Nováková"}, {u"eva", u"Eva Malá"}},
                                                   {1, 2}},
                                           CsvCase{"HeaderAndCrLf",
                                                   "Login,Meno\r\njana,Jana\r\n\r\neva,Eva",
                                                   {{u"jana", u"Jana"}, {u"eva", u"Eva"}},
                                                   {2, 4}},
                                           CsvCase{"ByteOrderMarkAndSemicolons",
                                                   "\xEF\xBB\xBFlogin;meno\njana;Nováková, Jana\n",
                                                   {{u"jana", u"Nováková, Jana"}},
                                                   {2}},
                                           CsvCase{"QuotedFields",
                                                   "\"jana\",\"Jana \"\"Janka\"\" N.\"\n  eva , \" Eva \"\n",
                                                   {{u"jana", u"Jana \"Janka\" N."}, {u"eva", u" Eva "}},
                                                   {1, 2}},
                                           CsvCase{"LoginOnlyAndExtraFields",
                                                   "jana\neva,Eva,heslo,x\n",
                                                   {{u"jana", u""}, {u"eva", u"Eva"}},
                                                   {1, 2}},
                                           CsvCase{"LineBreakInsideQuotes",
                                                   "jana,\"Jana\nNová\"\neva,Eva\n",
                                                   {{u"jana", u"Jana\nNová"}, {u"eva", u"Eva"}},
                                                   {1, 3}},
                                           CsvCase{"Empty", "", {}, {}}),
                         [](const ::testing::TestParamInfo<CsvCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReadStudentCsv, ALineWithoutALoginIsRefused)
{
    const CsvReading reading = ReadStudentCsv("jana,Jana\n,Bez mena\n");
    ASSERT_EQ(reading.refused.size(), 1u);
    EXPECT_EQ(reading.refused[0].line, 2);
}

class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = TeacherSession(folder.Path());
        AddStudent(*session, u"jana", u"h");
    }

    TempFolder folder;
    std::unique_ptr<BrellisSession> session;
};

TEST_F(ImportTest, AddsStudentsWithGeneratedPasswordsAndRefusesUnsafeOrTakenLogins)
{
    const ImportReport report = ImportStudents(
        *session,
        ReadStudentCsv("login,meno\nmarek,Marek Veľký\njana,Iná Jana\nuserdb,Zlý\nUSERDB.,Zlý\n"
                       "../x,Zlý\na/b,Zlý\nc:d,Zlý\nmá medzeru,Zlý\n.,Zlý\nlucia,Lucia\nlucia,Druhá\n"));
    EXPECT_EQ(report.added, (std::vector<std::u16string>{u"marek", u"lucia"}));
    std::vector<int> refusedLines;
    for (const CsvRefusal& refusal : report.refused)
        refusedLines.push_back(refusal.line);
    EXPECT_EQ(refusedLines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_TRUE(report.saved.done);

    BrellisSession stored(folder.Path(), BootstrapPassword());
    stored.LoadDatabases();
    EXPECT_EQ(stored.UserLogins(), (std::vector<std::u16string>{u"Tolvu", u"jana", u"lucia", u"marek"}));
    const CPNUser* marek = stored.Users().FindUser(u"marek");
    ASSERT_TRUE(marek);
    EXPECT_EQ(marek->GetName(), u"Marek Veľký");
    EXPECT_EQ(marek->GetPassword().size(), 10u);
    EXPECT_FALSE(marek->IsTeacher());
}

TEST_F(ImportTest, ImportAndExportNeedATeacher)
{
    BrellisSession student(folder.Path(), BootstrapPassword());
    student.LoadDatabases();
    student.BeginSession(u"jana", u"h");
    const ImportReport report = ImportStudents(student, ReadStudentCsv("marek,Marek\n"));
    EXPECT_TRUE(report.added.empty());
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].line, 0);

    EXPECT_TRUE(WriteStudentCsv(student).empty());
    std::u16string why;
    EXPECT_FALSE(ExportStudentFile(student, folder.Path() / "out.csv", why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.csv"));
}

TEST_F(ImportTest, TheExportedSheetListsStudentsWithPasswordsForTheOwnerOnly)
{
    ASSERT_TRUE(session->Users().AddUserWithPassword(u"eva", u"Malá, Eva", u"p\"q", u"p\"q", false,
                                                     session->ActingLogin(), session->ActingPassword()));
    const std::filesystem::path file = folder.Path() / "hárok.csv";
    std::u16string why;
    ASSERT_TRUE(ExportStudentFile(*session, file, why));
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file.string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\xEF\xBB\xBFlogin,meno,heslo\r\neva,\"Malá, Eva\",\"p\"\"q\"\r\njana,Študent jana,h\r\n");
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // The sheet reads back as the same students.
    const CsvReading reading = ReadStudentCsv(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(reading.students.size(), 2u);
    EXPECT_EQ(reading.students[0].name, u"Malá, Eva");
}

TEST_F(ImportTest, AMissingFileIsOneRefusal)
{
    const ImportReport report = ImportStudentFile(*session, folder.Path() / "nie.csv");
    EXPECT_TRUE(report.added.empty());
    ASSERT_EQ(report.refused.size(), 1u);
}

} // namespace
