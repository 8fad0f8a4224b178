#pragma once

class QLineEdit;

// Masks the box and gives it an eye at its right end that shows the typed
// text while it is pressed on, for staff who must see what they type. The
// box is masked again whenever it is emptied.
void makePasswordField(QLineEdit *box, bool withEye);
