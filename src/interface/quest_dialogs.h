#pragma once
// The two dialogs of the side quests, modal over the live game screen: the offer a statue makes
// (accept on the left, decline on the right) and the notice of a finished quest showing its
// reward, closed by any mouse release or Return.

class Item;

// 0 accept, 1 decline. A release of any mouse button inside a button's area answers.
int showQuestOfferDialog(const char* text, const char* acceptButtonBase, const char* declineButtonBase);
void showQuestCompleteDialog(Item* reward);
// The top of the reward's name block: raised by half the height the wrapped name takes.
int questRewardNameTop(Item* reward, int dialogY);
