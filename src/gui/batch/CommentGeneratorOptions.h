#pragma once

namespace quillora::batch {

// The generator's choices as they stand when a row is visited.
struct CommentGeneratorOptions {
    enum class CommentSource { CopyFromThread, Library };
    enum class RatingSource { FromScore, RandomThreeToFive };

    bool generateComments = false; // "自动生成评论内容"
    CommentSource commentSource = CommentSource::CopyFromThread;
    bool generateRatings = false; // "自动生成评分"
    RatingSource ratingSource = RatingSource::FromScore;
    int fixedRating = 5; // from "评分：" while ratings are not generated
};

} // namespace quillora::batch
