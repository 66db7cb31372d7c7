// The utility reaching into the door framework by a relative path.
#include "../frame/input.h"
#include "donorfile/donor_record.h"
