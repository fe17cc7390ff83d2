// The playable heroes, in the order of the stored hero index ("playerIndex").
#pragma once

#include <cstdint>

struct HERODATA {
    enum class CHARACTER_TYPE : std::int32_t {
        SPIDER = 0,
        CAPTAIN = 1,
        BLACK = 2,
        VORA = 3,
        ZAZORUZ = 4,
        DOCTOR = 5,
        SCARLET = 6,
        ZIDEVOZI = 7,
        SPIDER3 = 8,
        VUDE = 9,
    };
    static constexpr int kCount = 10;
};
