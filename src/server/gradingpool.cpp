#include "gradingpool.h"

#include <algorithm>

GradingPool::GradingPool(int workers)
{
    if (workers < 1)
        workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { Work(); });
}

GradingPool::~GradingPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void GradingPool::Post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void GradingPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

bool GradingPool::Claim(const std::u16string& login)
{
    const std::lock_guard lock(m_mutex);
    return m_claimed.insert(login).second;
}

void GradingPool::Release(const std::u16string& login)
{
    const std::lock_guard lock(m_mutex);
    m_claimed.erase(login);
}

GradingClaim::GradingClaim(GradingPool& pool, std::u16string login)
    : m_pool(pool), m_login(std::move(login)), m_held(pool.Claim(m_login))
{
}

GradingClaim::~GradingClaim()
{
    if (m_held)
        m_pool.Release(m_login);
}
