#pragma once
namespace portal {
// HZZOProtetika of HZZOProtetika.mdb: the prosthetic aids the practice's insured
// persons have already taken, as the insurer lists them each month.
void declareTakenAidsTables();
}
