// The people of the story, one row each. Portrait numbers are the row
// numbers; scenarios name a portrait by its number, so new characters go at
// the end.
#include "portrait_art.h"

namespace zantera::art {
namespace {

// Skin tones.
const QColor kPale(250, 232, 226);
// Each tone is reused across several rows, so changing one value changes every character that
// shares it.
const QColor kPorcelain(255, 228, 212);
const QColor kLight(252, 216, 188);
const QColor kWarm(238, 194, 158);
const QColor kTan(212, 158, 116);
const QColor kBrown(168, 112, 76);
const QColor kDeep(112, 72, 52);

// Eye colours.
const QColor kBrownEye(124, 72, 40);
// Iris colours shared by rows. A row may also give its own iris inline, as row 8 does.
const QColor kDarkEye(64, 42, 32);
const QColor kBlueEye(62, 124, 206);
const QColor kGreenEye(60, 150, 92);
const QColor kGreyEye(120, 132, 146);
const QColor kVioletEye(150, 80, 200);
const QColor kAmberEye(204, 140, 40);

// A default QColor is invalid. Rows use it where the colour is not used. PaintClothes draws the
// T-shirt star only when cloth2 is valid, so a TShirt row with kNoColour would get no star.
const QColor kNoColour;

// Each row is positional aggregate initialisation, so its 24 values must follow Character's field
// order exactly: seed, backdrop, back1, back2, skin, age, feminine, faceWidth, jaw, hairBack,
// hairFront, hair, eyes, iris, brows, mouth, eyewear, beard, hat, hatColour, clothes, cloth1,
// cloth2, marks. Swapping two values of the same type compiles without error, even though the
// portrait changes. The short aliases exist only to keep the rows narrow.
std::vector<Character> MakeCast() {
    using enum Age;
    using B = Backdrop;
    using HB = HairBack;
    using HF = HairFront;
    using E = EyeShape;
    using Br = Brows;
    using M = Mouth;
    using G = Eyewear;
    using Bd = Beard;
    using H = Hat;
    using C = Clothes;
    // Seeds run from 101 to 124, one per row. PaintPortrait seeds its Rng from them, so editing a
    // seed changes that character's random details but no one else's. Marks combine with |, as in
    // row 12's kScar | kEarrings. Row 16 has no hat but sets hatColour, because it colours the
    // twin tails' ties.
    return {
        // 0: the hero, a young man with spiky brown hair.
        {101,     B::Gradient, {150, 204, 250}, {64, 118, 206}, kLight,    Young,         false,           1.0,
         0.5,     HB::Short,   HF::Spiky,       {112, 66, 34},  E::Round,  kBrownEye,     Br::Angry,       M::Smile,
         G::None, Bd::None,    H::None,         kNoColour,      C::Hoodie, {52, 92, 172}, {240, 240, 240}, 0},
        // 1: his companion, long black hair and a red ribbon.
        {102,     B::Dots,  {255, 208, 222}, {255, 242, 246}, kPorcelain, Young,           true,          0.96,
         0.2,     HB::Long, HF::Bangs,       {42, 32, 42},    E::Round,   kBrownEye,       Br::Neutral,   M::Smile,
         G::None, Bd::None, H::Ribbon,       {220, 40, 60},   C::Sailor,  {246, 246, 250}, {40, 50, 110}, kBlush},
        // 2: the old professor.
        {103,      B::Glow,       {244, 228, 192}, {150, 108, 70},  kLight,   Elder,         false,         1.02,
         0.6,      HB::None,      HF::Balding,     {236, 236, 230}, E::Round, kGreyEye,      Br::Bushy,     M::Smile,
         G::Round, Bd::Moustache, H::None,         kNoColour,       C::Suit,  {132, 96, 62}, {40, 100, 62}, 0},
        // 3: the police inspector.
        {104,     B::Stripes,  {124, 134, 154}, {108, 118, 138}, kWarm,     Adult,           false,         1.04,
         0.9,     HB::Short,   HF::SlickedBack, {30, 28, 30},    E::Narrow, kDarkEye,        Br::Angry,     M::Frown,
         G::None, Bd::Stubble, H::Fedora,       {92, 80, 70},    C::Coat,   {192, 162, 112}, {122, 30, 30}, 0},
        // 4: the butler.
        {105,        B::Gradient,   {70, 118, 92},   {22, 48, 38},    kLight,    Elder,        false,        0.96,
         0.5,        HB::Short,     HF::SlickedBack, {166, 166, 170}, E::Narrow, kGreyEye,     Br::Raised,   M::Neutral,
         G::Monocle, Bd::Moustache, H::None,         kNoColour,       C::Vest,   {30, 30, 36}, {76, 76, 88}, 0},
        // 5: the maid.
        {106,     B::Glow,  {232, 218, 252}, {156, 136, 210}, kPorcelain, Young,        true,          0.95,
         0.2,     HB::Bob,  HF::Bangs,       {152, 90, 50},   E::Round,   kGreenEye,    Br::Worried,   M::Smile,
         G::None, Bd::None, H::MaidBand,     {34, 34, 44},    C::Maid,    {36, 36, 46}, {200, 40, 60}, kBlush},
        // 6: the shopkeeper.
        {107,
         B::Rays,
         {255, 196, 128},
         {248, 170, 100},
         kBrown,
         Adult,
         true,
         1.08,
         0.6,
         HB::Ponytail,
         HF::Curly,
         {58, 36, 26},
         E::Round,
         kDarkEye,
         Br::Raised,
         M::Laugh,
         G::None,
         Bd::None,
         H::None,
         kNoColour,
         C::Shirt,
         {228, 118, 58},
         {250, 236, 202},
         kEarrings},
        // 7: the sea captain.
        {108,         B::Gradient, {112, 176, 206}, {40, 80, 130},   kTan,     Elder,        false,        1.06,
         0.9,         HB::Short,   HF::SideSwept,   {182, 182, 188}, E::Round, kBlueEye,     Br::Bushy,    M::Smile,
         G::EyePatch, Bd::Full,    H::SailorCap,    {32, 42, 96},    C::Coat,  {32, 42, 96}, {30, 30, 36}, 0},
        // 8: the shrine maiden.
        {109,     B::Rays,  {252, 244, 238}, {242, 212, 206}, kPorcelain, Young,           true,          0.95,
         0.15,    HB::Long, HF::Parted,      {24, 22, 30},    E::Almond,  {112, 40, 40},   Br::Neutral,   M::Neutral,
         G::None, Bd::None, H::Ribbon,       {250, 250, 250}, C::Kimono,  {248, 248, 248}, {200, 30, 40}, 0},
        // 9: the village boy.
        {110,     B::Gradient, {255, 232, 120}, {240, 178, 60}, kLight,    Child,         false,          1.0,
         0.3,     HB::Short,   HF::Spiky,       {204, 82, 40},  E::Round,  kGreenEye,     Br::Raised,     M::Grin,
         G::None, Bd::None,    H::Cap,          {40, 110, 202}, C::TShirt, {60, 160, 80}, {255, 222, 60}, kFreckles},
        // 10: the grandmother.
        {111,         B::Glow,  {246, 236, 216}, {198, 176, 146}, kWarm,     Elder,          true,         1.0,
         0.4,         HB::Bun,  HF::Parted,      {232, 232, 238}, E::Narrow, kBrownEye,      Br::Neutral,  M::Smile,
         G::HalfMoon, Bd::None, H::None,         kNoColour,       C::Kimono, {112, 72, 132}, {62, 40, 82}, 0},
        // 11: the doctor.
        {112,
         B::Gradient,
         {206, 242, 226},
         {120, 196, 170},
         kDeep,
         Adult,
         true,
         1.0,
         0.5,
         HB::Afro,
         HF::Curly,
         {30, 24, 22},
         E::Almond,
         kDarkEye,
         Br::Raised,
         M::Smile,
         G::Square,
         Bd::None,
         H::None,
         kNoColour,
         C::LabCoat,
         {246, 246, 246},
         {40, 120, 130},
         kEarrings},
        // 12: the thug from the harbour.
        {113,     B::Stripes,  {180, 40, 40}, {140, 26, 30}, kTan,      Adult,        false,        1.1,
         1.0,     HB::Short,   HF::Buzz,      {30, 28, 28},  E::Narrow, kDarkEye,     Br::Angry,    M::Smirk,
         G::None, Bd::Stubble, H::None,       kNoColour,     C::Shirt,  {46, 40, 40}, {66, 60, 60}, kScar | kEarrings},
        // 13: the noblewoman.
        {114,
         B::Glow,
         {255, 222, 232},
         {188, 118, 150},
         kPorcelain,
         Adult,
         true,
         0.94,
         0.15,
         HB::Wavy,
         HF::SideSwept,
         {240, 204, 110},
         E::Almond,
         kBlueEye,
         Br::Raised,
         M::Smirk,
         G::None,
         Bd::None,
         H::None,
         kNoColour,
         C::Robe,
         {122, 40, 112},
         {230, 190, 80},
         kLipstick | kMole | kEarrings},
        // 14: the farmer.
        {115,     B::Gradient,   {172, 222, 132}, {88, 158, 68},   kTan,     Adult,         false,           1.05,
         0.8,     HB::Short,     HF::SideSwept,   {92, 60, 30},    E::Round, kBrownEye,     Br::Neutral,     M::Laugh,
         G::None, Bd::Moustache, H::Straw,        {232, 200, 120}, C::Shirt, {200, 62, 50}, {232, 222, 200}, 0},
        // 15: the old sage.
        {116,     B::Dots,  {34, 34, 84}, {200, 204, 255}, kLight,    Elder,         false,          1.0,
         0.5,     HB::Long, HF::None,     {240, 240, 246}, E::Narrow, kBlueEye,      Br::Bushy,      M::Neutral,
         G::None, Bd::Long, H::Wizard,    {52, 62, 152},   C::Robe,   {62, 50, 140}, {230, 190, 80}, 0},
        // 16: the schoolgirl with twin tails.
        {117,
         B::Dots,
         {182, 230, 250},
         {255, 255, 255},
         kLight,
         Young,
         true,
         0.96,
         0.2,
         HB::TwinTails,
         HF::Bangs,
         {192, 92, 62},
         E::Round,
         kAmberEye,
         Br::Raised,
         M::Open,
         G::None,
         Bd::None,
         H::None,
         {250, 220, 60},
         C::Shirt,
         {250, 182, 202},
         {252, 252, 252},
         kBlush},
        // 17: the punk.
        {118,     B::Stripes, {222, 62, 200}, {172, 40, 160}, kLight,    Young,        false,         0.98,
         0.6,     HB::None,   HF::Mohawk,     {62, 200, 92},  E::Sleepy, kGreyEye,     Br::Neutral,   M::Smirk,
         G::None, Bd::None,   H::None,        kNoColour,      C::TShirt, {32, 32, 36}, {232, 40, 60}, kEarrings},
        // 18: the woman in the hood.
        {119,
         B::Glow,
         {122, 82, 162},
         {30, 14, 50},
         kPale,
         Adult,
         true,
         0.95,
         0.1,
         HB::Long,
         HF::Parted,
         {212, 212, 228},
         E::Almond,
         kVioletEye,
         Br::Neutral,
         M::Neutral,
         G::None,
         Bd::None,
         H::Hood,
         {64, 42, 96},
         C::Robe,
         {64, 42, 96},
         {200, 200, 222},
         kLipstick},
        // 19: the cook.
        {120,     B::Checks,     {252, 252, 252}, {232, 84, 84}, kWarm,    Adult,           false,         1.14,
         0.7,     HB::Short,     HF::SideSwept,   {72, 46, 30},  E::Round, kBrownEye,       Br::Raised,    M::Laugh,
         G::None, Bd::Handlebar, H::Chef,         kNoColour,     C::Shirt, {248, 248, 248}, {232, 60, 60}, kBlush},
        // 20: the young knight.
        {121,     B::Gradient, {152, 172, 204}, {70, 90, 132},   kLight,    Young,           false,         1.0,
         0.8,     HB::None,    HF::None,        {90, 60, 30},    E::Almond, kBlueEye,        Br::Angry,     M::Frown,
         G::None, Bd::None,    H::Helmet,       {172, 178, 188}, C::Armour, {172, 178, 188}, {200, 40, 40}, 0},
        // 21: the bookish student.
        {122,           B::Stripes,      {250, 240, 192}, {240, 224, 160},
         kLight,        Young,           false,           0.95,
         0.4,           HB::Short,       HF::Bowl,        {26, 26, 36},
         E::Round,      kDarkEye,        Br::Worried,     M::Neutral,
         G::Round,      Bd::None,        H::None,         kNoColour,
         C::Turtleneck, {112, 132, 112}, kNoColour,       0},
        // 22: the little girl.
        {123,
         B::Glow,
         {255, 238, 242},
         {240, 168, 190},
         kPorcelain,
         Child,
         true,
         1.0,
         0.2,
         HB::Bob,
         HF::Bangs,
         {246, 214, 120},
         E::Round,
         kBlueEye,
         Br::Raised,
         M::Grin,
         G::None,
         Bd::None,
         H::Bow,
         {240, 90, 140},
         C::Shirt,
         {122, 182, 240},
         {252, 252, 252},
         kBlush},
        // 23: the merchant in the top hat.
        {124,     B::Gradient, {42, 92, 92},  {14, 34, 40}, kWarm,     Adult,        false,         0.96,
         0.3,     HB::Short,   HF::SideSwept, {60, 60, 70}, E::Narrow, kAmberEye,    Br::Raised,    M::Smirk,
         G::None, Bd::Goatee,  H::TopHat,     {30, 28, 34}, C::Suit,   {40, 30, 50}, {170, 30, 40}, 0},
    };
}

}  // namespace

// The cast is built on the first call and kept for the life of the program. Callers get a
// reference to the same vector each time. Its order is the portrait numbering that
// PaintPortraitStrip uses.
const std::vector<Character>& Cast() {
    static const std::vector<Character> cast = MakeCast();
    return cast;
}

}  // namespace zantera::art
