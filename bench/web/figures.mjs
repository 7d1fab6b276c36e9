// What the tab's benchmarks share: the median of their samples, and the
// long game they play (a pawn's move, then the cursor right and left, to
// `bytes` bytes or `keys` keys, a key a line).
export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export function longGame({ bytes = Infinity, keys = Infinity }) {
  const lines = 'Down Down Down Space Up Up Space'.split(' ');
  let size = lines.join('\n').length + 1;
  while (size < bytes && lines.length < keys) {
    const key = lines.length % 2 ? 'Right' : 'Left';
    lines.push(key);
    size += key.length + 1;
  }
  return `${lines.join('\n')}\n`;
}
