// The file service under load: how long an honest student waits for his login and download while
// four hostile hand-ins grade at once, each a net whose state space runs to the exploration's
// limits. The service grades in its pool of workers (one per core), so the class is answered on
// the connections' own threads whatever the pool is doing.
//
// Run: build/bin/bench_fileservice. The time reported is one whole fetch (connect, log in,
// download a test file, close) measured while the hand-ins are grading.

#include "link/serverlink.h"
#include "model/petrinet.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "server/fileservice.h"
#include "server/servedfolder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

namespace {

constexpr int kHostile = 4;

// Twenty-two independent switches: four million states, past the state limit.
std::unique_ptr<CPNPetriNet> SwitchesNet()
{
    auto net = std::make_unique<CPNPetriNet>();
    constexpr int kSwitches = 22;
    for (int i = 0; i < kSwitches; ++i) {
        net->AddPlace(3 * i + 1, 100 + 60 * i, 100);
        net->GetCurrent()->SetCapacity(1);
        net->AddTransition(3 * i + 2, 100 + 60 * i, 200);
        net->AddTransition(3 * i + 3, 100 + 60 * i, 300);
    }
    for (int i = 0; i < kSwitches; ++i) {
        net->FindByID(3 * i + 1);
        CPNObject* place = net->GetCurrent();
        net->FindByID(3 * i + 2);
        net->GetCurrent()->AddArc(place);
        net->FindByID(3 * i + 3);
        place->AddArc(net->GetCurrent());
    }
    return net;
}

std::unique_ptr<CPNTest> HostileTest(const std::u16string& owner, int id)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    Requirements requirements{};
    requirements[2] = {true, 1}; // bounded
    requirements[6] = {true, 1}; // reversible
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDrawNetReq(1, u"Sieť", u"", requirements);
    question->SetMaxPoints(10);
    question->SetNet(SwitchesNet());
    test->AddQuestion(question);
    return test;
}

class Classroom
{
public:
    Classroom()
        : m_path(std::filesystem::temp_directory_path() /
                 ("orvane-bench-" + std::to_string(std::random_device{}()))),
          m_workbench(m_path / "workbench")
    {
        std::filesystem::create_directories(m_workbench);
        const ServedFolder store(m_path);
        std::vector<std::unique_ptr<CPNTest>> tests;
        store.Change(FolderPart::Both, [&](FolderDatabases& databases) {
            databases.users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin,
                                                u"");
            for (int i = 0; i <= kHostile; ++i) {
                const std::u16string login = u"s" + FromUtf8(std::to_string(i));
                databases.users.AddUserWithPassword(login, login, u"pw", u"pw", false, u"boss", u"secret");
                std::unique_ptr<CPNTest> test = HostileTest(login, i);
                m_documents.push_back(WriteTestDocument(false, test.get()));
                databases.tests.AddTest(std::move(test));
            }
            return true;
        });
        for (int i = 0; i <= kHostile; ++i)
            store.WriteFile(u"s" + FromUtf8(std::to_string(i)), m_documents[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= kHostile; ++i)
            std::filesystem::copy_file(m_path / ("s" + std::to_string(i)),
                                       m_workbench / ("s" + std::to_string(i)));

        FileServiceOptions options;
        options.folder = m_path;
        options.address = "127.0.0.1";
        options.port = 0;
        options.output = [](const std::string&) {};
        options.handIn.budget = std::chrono::seconds(20);
        m_service = std::make_unique<FileService>(options);
        m_service->StartServer();
    }

    ~Classroom()
    {
        for (std::thread& handIn : m_handIns)
            handIn.join();
        m_service.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    ServerEndpoint Endpoint() const { return {"127.0.0.1", m_service->Port()}; }

    // The hostile students hand in their tests, each one holding the net above.
    void StartHostileHandIns()
    {
        for (int i = 1; i <= kHostile; ++i)
            m_handIns.emplace_back([this, i] {
                const std::u16string login = u"s" + FromUtf8(std::to_string(i));
                StoreFile(Endpoint(), login, u"pw", m_workbench / ("s" + std::to_string(i)), login);
            });
        // Let the uploads arrive and the gradings start.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    const std::filesystem::path& Workbench() const { return m_workbench; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_workbench;
    std::vector<std::vector<std::uint8_t>> m_documents;
    std::unique_ptr<FileService> m_service;
    std::vector<std::thread> m_handIns;
};

void BM_FetchWhileHostileHandInsGrade(benchmark::State& state)
{
    Classroom classroom;
    classroom.StartHostileHandIns();
    for (auto _ : state) {
        const LinkResult result = TransferFile(LinkDirection::Download, classroom.Endpoint(), u"s0", u"pw",
                                               u"s0", classroom.Workbench());
        if (!result.ok)
            state.SkipWithError(result.detail.c_str());
    }
}
BENCHMARK(BM_FetchWhileHostileHandInsGrade)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_FetchOnAnIdleServer(benchmark::State& state)
{
    Classroom classroom;
    for (auto _ : state) {
        const LinkResult result = TransferFile(LinkDirection::Download, classroom.Endpoint(), u"s0", u"pw",
                                               u"s0", classroom.Workbench());
        if (!result.ok)
            state.SkipWithError(result.detail.c_str());
    }
}
BENCHMARK(BM_FetchOnAnIdleServer)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
