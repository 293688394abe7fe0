/*
 * Wraps one 64-bit Mersenne Twister whose draws advance its state, so the order of calls affects
 * what later ones return.
 */
#include "comments/RandomSource.h"

#include <array>
#include <stdexcept>

namespace quillora::comments {

namespace {

// Eight words from the device, mixed by seed_seq, fill the engine's large state; a single number
// would allow far fewer starting points.
RandomSource::Engine seededFromDevice() {
    std::random_device device;
    std::array<std::random_device::result_type, 8> entropy{};
    for (auto& word : entropy) {
        word = device();
    }
    std::seed_seq seeds(entropy.begin(), entropy.end());
    return RandomSource::Engine(seeds);
}

} // namespace

RandomSource::RandomSource()
    : m_engine(seededFromDevice()) {}

RandomSource::RandomSource(Engine::result_type seed)
    : m_engine(seed) {}

qsizetype RandomSource::position(qsizetype count) {
    // A count of 0 would ask for the range 0 to -1, which the distribution does not allow.
    if (count <= 0) {
        throw std::invalid_argument("RandomSource::position: nothing to draw from");
    }
    return std::uniform_int_distribution<qsizetype>(0, count - 1)(m_engine);
}

int RandomSource::between(int lowest, int highest) {
    if (lowest > highest) {
        throw std::invalid_argument("RandomSource::between: empty range");
    }
    return std::uniform_int_distribution<int>(lowest, highest)(m_engine);
}

RandomSource& RandomSource::shared() {
    static RandomSource source;
    return source;
}

} // namespace quillora::comments
