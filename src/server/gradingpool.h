#pragma once

// The workers that grade hand-ins: a fixed number of threads, so that however many uploads
// arrive at once, only that many gradings run and the rest wait their turn, while logins and
// downloads are answered on the connections' own threads. A student has at most one hand-in in
// the pool at a time.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class GradingPool
{
public:
    // workers < 1 takes one per processor core.
    explicit GradingPool(int workers);
    // Finishes the work queued and joins the workers.
    ~GradingPool();
    GradingPool(const GradingPool&) = delete;
    GradingPool& operator=(const GradingPool&) = delete;

    int Workers() const { return static_cast<int>(m_threads.size()); }

    // Runs the work on a worker; the future gives its result.
    template <typename Work> auto Submit(Work work) -> std::future<decltype(work())>
    {
        using Result = decltype(work());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

    // Claims the student's one place in the pool; false while another hand-in of his holds it.
    bool Claim(const std::u16string& login);
    void Release(const std::u16string& login);

private:
    void Post(std::function<void()> job);
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::set<std::u16string> m_claimed;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// Holds a student's claim for the length of one hand-in.
class GradingClaim
{
public:
    GradingClaim(GradingPool& pool, std::u16string login);
    ~GradingClaim();
    GradingClaim(const GradingClaim&) = delete;
    GradingClaim& operator=(const GradingClaim&) = delete;
    bool Held() const { return m_held; }

private:
    GradingPool& m_pool;
    std::u16string m_login;
    bool m_held;
};
