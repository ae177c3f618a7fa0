#pragma once

#include "platform/sprite_pair.h"

#include <array>
#include <string>

// Every picture the game draws, by resource id. The generators in tools/ paint them at build
// time and the build embeds them as ":/bitmaps/<id>.png"; the game and the tests read their
// sizes and pairings from here.
namespace knuspolin {

enum class PictureRole {
    Paint,  // paint image of a sprite pair: the figure on black, ORed onto the destination
    Mask,   // mask image of a sprite pair: the same figure on white, ANDed afterwards
    Plain,  // a picture copied as it is
};

struct PictureInfo {
    int id;
    int widthPx;
    int heightPx;
    PictureRole role;
    int partnerId;  // the other image of a sprite pair; -1 for a plain picture
};

inline constexpr int kPlayerFlatPaintId = 226;
inline constexpr int kPlayerFlatMaskId = 227;
inline constexpr int kPlayerShadedPaintId = 291;
inline constexpr int kPlayerShadedMaskId = 290;
inline constexpr int kBoostBarPaintId = 303;
inline constexpr int kBoostBarMaskId = 302;
inline constexpr int kGhostPaintId = 308;
inline constexpr int kGhostMaskId = 307;
inline constexpr int kFrightenedGhostPaintId = 324;
inline constexpr int kFrightenedGhostMaskId = 325;
inline constexpr int kLargePillPaintId = 349;
inline constexpr int kLargePillMaskId = 350;
inline constexpr int kBigLargePillPaintId = 295;
inline constexpr int kBigLargePillMaskId = 293;
inline constexpr int kLifeIconPaintId = 310;
inline constexpr int kLifeIconMaskId = 309;
inline constexpr int kGameOverPaintId = 318;
inline constexpr int kGameOverMaskId = 317;
inline constexpr int kFirstTileSheetPictureId = 237;
inline constexpr int kTileSheetCount = 26;
inline constexpr int kHighscoreTitlePaintId = 360;
inline constexpr int kHighscoreTitleMaskId = 361;
inline constexpr int kAboutPictureId = 288;
inline constexpr int kNormalPillPreviewId = 298;
inline constexpr int kBigPillPreviewId = 297;
inline constexpr int kFlatFigurePreviewId = 299;
inline constexpr int kShadedFigurePreviewId = 300;
inline constexpr int kWindowIconId = 191;

// Sheets of actors: 10 frames across, 4 rows (the heading of the player, the colour of a ghost).
inline constexpr int kSheetColumns = 10;
inline constexpr int kSheetRows = 4;
inline constexpr int kTileSheetColumns = 4;
inline constexpr int kTileSheetRows = 6;

// The whole catalogue: sprite pairs first (paint before mask), then the 26 tile sheets, the
// highscore title, the about picture, the four previews of the appearance dialog and the icon.
inline constexpr std::array<PictureInfo, 52> kPictures = {{
    {226, 300, 120, PictureRole::Paint, 227}, {227, 300, 120, PictureRole::Mask, 226},
    {291, 300, 120, PictureRole::Paint, 290}, {290, 300, 120, PictureRole::Mask, 291},
    {303, 30, 450, PictureRole::Paint, 302},  {302, 30, 450, PictureRole::Mask, 303},
    {308, 300, 120, PictureRole::Paint, 307}, {307, 300, 120, PictureRole::Mask, 308},
    {324, 300, 120, PictureRole::Paint, 325}, {325, 300, 120, PictureRole::Mask, 324},
    {349, 300, 30, PictureRole::Paint, 350},  {350, 300, 30, PictureRole::Mask, 349},
    {295, 300, 30, PictureRole::Paint, 293},  {293, 300, 30, PictureRole::Mask, 295},
    {310, 30, 30, PictureRole::Paint, 309},   {309, 30, 30, PictureRole::Mask, 310},
    {318, 900, 450, PictureRole::Paint, 317}, {317, 900, 450, PictureRole::Mask, 318},
    {237, 120, 180, PictureRole::Plain, -1},  {238, 120, 180, PictureRole::Plain, -1},
    {239, 120, 180, PictureRole::Plain, -1},  {240, 120, 180, PictureRole::Plain, -1},
    {241, 120, 180, PictureRole::Plain, -1},  {242, 120, 180, PictureRole::Plain, -1},
    {243, 120, 180, PictureRole::Plain, -1},  {244, 120, 180, PictureRole::Plain, -1},
    {245, 120, 180, PictureRole::Plain, -1},  {246, 120, 180, PictureRole::Plain, -1},
    {247, 120, 180, PictureRole::Plain, -1},  {248, 120, 180, PictureRole::Plain, -1},
    {249, 120, 180, PictureRole::Plain, -1},  {250, 120, 180, PictureRole::Plain, -1},
    {251, 120, 180, PictureRole::Plain, -1},  {252, 120, 180, PictureRole::Plain, -1},
    {253, 120, 180, PictureRole::Plain, -1},  {254, 120, 180, PictureRole::Plain, -1},
    {255, 120, 180, PictureRole::Plain, -1},  {256, 120, 180, PictureRole::Plain, -1},
    {257, 120, 180, PictureRole::Plain, -1},  {258, 120, 180, PictureRole::Plain, -1},
    {259, 120, 180, PictureRole::Plain, -1},  {260, 120, 180, PictureRole::Plain, -1},
    {261, 120, 180, PictureRole::Plain, -1},  {262, 120, 180, PictureRole::Plain, -1},
    {360, 327, 77, PictureRole::Paint, 361},  {361, 327, 77, PictureRole::Mask, 360},
    {288, 540, 344, PictureRole::Plain, -1},  {298, 43, 24, PictureRole::Plain, -1},
    {297, 54, 33, PictureRole::Plain, -1},    {299, 45, 25, PictureRole::Plain, -1},
    {300, 52, 32, PictureRole::Plain, -1},    {191, 64, 64, PictureRole::Plain, -1},
}};

// The entry of a resource id, or nullptr for an id that is no picture of the game.
constexpr const PictureInfo* findPicture(int id) {
    for (const PictureInfo& picture : kPictures) {
        if (picture.id == id) {
            return &picture;
        }
    }
    return nullptr;
}

constexpr int tileSheetPictureId(int levelIndex) { return kFirstTileSheetPictureId + levelIndex; }

// The Qt resource path of a picture, ":/bitmaps/226.png".
inline std::string picturePath(int id) { return ":/bitmaps/" + std::to_string(id) + ".png"; }

static_assert(findPicture(kGameOverMaskId)->widthPx == 900);
static_assert(findPicture(tileSheetPictureId(kTileSheetCount - 1))->role == PictureRole::Plain);

}  // namespace knuspolin
