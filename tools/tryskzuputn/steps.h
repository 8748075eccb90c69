#pragma once
// Steps run one after another on the windows of a trying tool, each once the one
// before has returned:
//   send            presses "Pošalji na Cezih" of the e-referral window
//   wait:MS         waits
//   shot:FILE       saves an image of the screen
//   menu:ITEM       chooses a menu item of the window that came up last
//   page:N          shows page N of its tab strip SSTab1
//   row:GRID:N      clicks row N of its grid
//   click:CONTROL   clicks its button or link
// then the program ends. Message boxes are answered with OK and input boxes left
// empty, as a user pressing Enter does; their texts are printed.
#include <QStringList>

class QObject;

namespace tryskzuputn {

void answerDialogsWithEnter();
void runSteps(QObject* context, QStringList steps);

}  // namespace tryskzuputn
