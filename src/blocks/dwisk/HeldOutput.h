#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "blocks/dwisk/DwiskAlgo.h"

namespace kav {

/// What a parallel run has to write, held back until every decision before it is final. Each
/// piece has its place in the run's order of decisions; a decision that is taken back drops the
/// pieces after it, which are made again when the work after it is done again.
class HeldOutput {
public:
    struct Piece {
        std::vector<RenderedPoint> points;
        uint32_t logLines = 0;
    };

    /// Adds to what is held at that place.
    void Add(uint64_t place, std::vector<RenderedPoint> points, uint32_t logLines = 0) {
        if (points.empty() && logLines == 0) return;
        Piece& piece = mPieces[place];
        for (auto& point : points) piece.points.push_back(std::move(point));
        piece.logLines += logLines;
    }

    void DropAfter(uint64_t place) { mPieces.erase(mPieces.upper_bound(place), mPieces.end()); }

    /// Hands the pieces before the place to `write(piece)` in order, and forgets them.
    template <class Write>
    void ReleaseBefore(uint64_t place, Write&& write) {
        const auto end = mPieces.lower_bound(place);
        for (auto piece = mPieces.begin(); piece != end; ++piece) write(piece->second);
        mPieces.erase(mPieces.begin(), end);
    }

private:
    std::map<uint64_t, Piece> mPieces;
};

}  // namespace kav
