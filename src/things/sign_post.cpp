/*
 * Restores a sign post from the base record alone: its lines of text are neither written nor read,
 * so they are empty after a load, and the picture is set anew.
 */
#include "things/sign_post.h"

#include "levels/object_queues.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<SignPost> registerSignPost("SignPost");

}  // namespace

SignPost::SignPost(SaveReader& in) : GameObj(in) {
    if (in.failed()) return;
    anchorMode = 2;
    bob.setSprite(loadFurnitureSpr("dungeon/signpost.spr"));
    bob.animating = 0;
    bob.frame = 0;
}

void SignPost::save(SaveWriter& out) { GameObj::save(out); }
int SignPost::getTypeId() { return getSerializableRegistry()->findTypeId("SignPost"); }
std::string SignPost::getName() { return "Signpost"; }
const char* SignPost::getActionName() { return "Read Sign"; }
void SignPost::destroy() { queueDestroy(this); }
