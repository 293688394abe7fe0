#pragma once

#include <QtGlobal>

#include <random>

namespace quillora::comments {

// The pseudo-random source behind every draw of the program: comment picks, synonyms, star
// counts and waits. The process shares one, seeded once; tests pass their own, seeded with a
// fixed value. Used from the GUI thread only.
class RandomSource {
public:
    using Engine = std::mt19937_64;

    // Seeded from std::random_device.
    RandomSource();
    explicit RandomSource(Engine::result_type seed);

    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // A whole number drawn uniformly from 0 to count - 1; count must be positive.
    qsizetype position(qsizetype count);
    // A whole number drawn uniformly from lowest to highest, both included.
    int between(int lowest, int highest);

    // The process-wide source.
    static RandomSource& shared();

private:
    Engine m_engine;
};

} // namespace quillora::comments
