#include "things/floating_popups.h"

#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "platform/random.h"

namespace {

const SDL_Color kMoneyColour = {248, 218, 118, 0};
const SDL_Color kExperienceColour = {195, 210, 215, 0};
const SDL_Color kShadowColour = {0, 0, 0, 0};

// The rendered text as a sprite the eye candy owns; null when nothing could be drawn.
EyeCandy* spawnRisingText(int x, int y, const std::string& text, SDL_Color colour) {
    SDL_Surface* rendered = renderStyledText(text.c_str(), TextStyle{g_fontMedium, colour, TextAlign::Left});
    if (!rendered) return nullptr;
    Sprite* sprite = new Sprite();
    sprite->fromSurface(rendered);
    return spawnEyeCandyAt(x, y, sprite, 1, 1);
}

// The shadow first, so the coloured text lies on top. Returns the coloured text's place.
bool popUpOverHero(const std::string& text, SDL_Color colour, int* textX, int* textY) {
    Player* hero = g_player;
    if (!hero || !g_fontMedium) return false;
    const int width = hero->bob.sprite ? hero->bob.sprite->width : 0;
    const int across = gameRand() / 8192;
    const int up = gameRand() / 8192;
    const int x = hero->bob.x + width * (across + 2) / 8;
    const int y = hero->bob.y + width / 2 - 8 * up;
    spawnRisingText(x + 1, y + 1, text, kShadowColour);
    spawnRisingText(x, y, text, colour);
    *textX = x;
    *textY = y;
    return true;
}

}  // namespace

std::string signedAmountText(int amount) {
    if (amount >= 0) return "+" + std::to_string(amount);
    // The magnitude of the lowest int does not fit an int.
    return "-" + std::to_string(-static_cast<long long>(amount));
}

void showMoneyPopup(int amount) {
    int x, y;
    popUpOverHero(signedAmountText(amount), kMoneyColour, &x, &y);
}

void showExperiencePopup(GameObj*, int amount) {
    int x, y;
    if (!popUpOverHero(signedAmountText(amount), kExperienceColour, &x, &y)) return;
    Sprite* medal = getOrLoadPngSprite("ui/icons/xp_medal.png", "ui/icons/xp_medal.png", true);
    if (medal) spawnEyeCandyAt(x - medal->width, y, medal, 1, 0);
}
