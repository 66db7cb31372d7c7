/* The yardstick for the door's latency and idle cost: a blocking read of
 * one byte from a raw terminal, written straight back. */
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios t;
  if (tcgetattr(0, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
  }
  unsigned char c;
  while (read(0, &c, 1) == 1) {
    if (write(1, &c, 1) != 1) break;
  }
  return 0;
}
