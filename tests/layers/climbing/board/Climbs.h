// A rules file that reaches the round screen by a climbing path; the layer check refuses it.
#include "../round/PageGame.h"
