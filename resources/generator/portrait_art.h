// The 24 built-in portraits: faces composed from a handful of parts (head,
// hair in front of and behind it, eyes, brows, nose, mouth, beard, glasses,
// hat, clothes, backdrop), each character described by one row of choices.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

namespace zantera::art {

constexpr int kPortraitWidth = 160;
constexpr int kPortraitHeight = 170;

enum class Age { Child, Young, Adult, Elder };
enum class Backdrop { Gradient, Glow, Stripes, Dots, Rays, Checks };
enum class HairBack { None, Short, Long, Bob, Ponytail, TwinTails, Bun, Afro, Wavy };
enum class HairFront { None, Bangs, SideSwept, Spiky, Parted, SlickedBack, Bowl, Curly, Mohawk, Buzz, Balding };
enum class EyeShape { Round, Almond, Narrow, Sleepy };
enum class Brows { Neutral, Angry, Worried, Raised, Bushy };
enum class Mouth { Smile, Grin, Neutral, Frown, Open, Smirk, Laugh };
enum class Eyewear { None, Round, Square, HalfMoon, Monocle, EyePatch };
enum class Beard { None, Stubble, Moustache, Handlebar, Goatee, Full, Long };
enum class Hat {
    None,
    Cap,
    TopHat,
    Fedora,
    Beret,
    Straw,
    Wizard,
    Chef,
    Helmet,
    Bandana,
    MaidBand,
    SailorCap,
    Ribbon,
    Hood,
    Bow
};
enum class Clothes { Shirt, Suit, Turtleneck, Kimono, Sailor, Hoodie, Armour, Maid, Robe, TShirt, LabCoat, Vest, Coat };

// Small marks on the face, combined with |.
enum Mark : unsigned {
    kFreckles = 1u << 0,
    kBlush = 1u << 1,
    kScar = 1u << 2,
    kEarrings = 1u << 3,
    kMole = 1u << 4,
    kLipstick = 1u << 5,
};

struct Character {
    std::uint64_t seed;
    Backdrop backdrop;
    QColor back1, back2;
    QColor skin;
    Age age;
    bool feminine;
    double faceWidth;  // 1.0 is the usual width of the head
    double jaw;        // 0 a pointed chin .. 1 a square jaw
    HairBack hairBack;
    HairFront hairFront;
    QColor hair;
    EyeShape eyes;
    QColor iris;
    Brows brows;
    Mouth mouth;
    Eyewear eyewear;
    Beard beard;
    Hat hat;
    QColor hatColour;
    Clothes clothes;
    QColor cloth1, cloth2;
    unsigned marks;
};

// The cast, portrait 0 first.
const std::vector<Character>& Cast();

// One portrait, kPortraitWidth x kPortraitHeight, opaque.
QImage PaintPortrait(const Character& who);

// All portraits in one strip, four to a row: portrait n at column n mod 4,
// row n div 4.
QImage PaintPortraitStrip();

}  // namespace zantera::art
