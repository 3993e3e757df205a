import { describe, expect, it, vi } from 'vitest';
import type { HostReports } from '../storage/storage';
import { HOST_MEDIA_ACTION_EVENT, bothMediaPorts, hostMediaControls } from './hostMediaControls';
import type { MediaSessionPort } from './types';

type Report = HostReports['media_controls'];
const verse = { title: 'Al-Fatihah 1:3', artist: 'Reciter A', album: 'Quran', chapterId: 1, verseKey: '1:3' };

function world(answer: () => Promise<void> = () => Promise.resolve()) {
  const sent: Report[] = [];
  const target = new EventTarget();
  const port = hostMediaControls((body) => {
    sent.push(body);
    return answer();
  }, target);
  const act = (detail: unknown) => target.dispatchEvent(new CustomEvent(HOST_MEDIA_ACTION_EVENT, { detail }));
  return { sent, port, act };
}

describe("the desktop host's media controls", () => {
  it('reports the chapter, verse, reciter and playing state after each change', () => {
    const { sent, port } = world();
    port.setPlaybackState!(true);
    expect(sent).toEqual([]); // nothing plays yet that the controls could name
    port.setMetadata(verse);
    port.setMetadata({ ...verse, title: 'Al-Fatihah', verseKey: null });
    port.setPlaybackState!(false);
    expect(sent).toEqual([
      { title: 'Al-Fatihah 1:3', artist: 'Reciter A', album: 'Quran', chapter: 1, verseKey: '1:3', playing: true },
      { title: 'Al-Fatihah', artist: 'Reciter A', album: 'Quran', chapter: 1, verseKey: null, playing: true },
      { title: 'Al-Fatihah', artist: 'Reciter A', album: 'Quran', chapter: 1, verseKey: null, playing: false },
    ]);
  });

  it('runs the handler of the action the host dispatches, and nothing for an unknown one', () => {
    const { port, act } = world();
    const pause = vi.fn();
    const next = vi.fn();
    port.setActionHandler('pause', pause);
    port.setActionHandler('nexttrack', next);
    act('nexttrack');
    act('pause');
    act('seekto');
    act({ toString: () => 'pause' });
    expect(next).toHaveBeenCalledTimes(1);
    expect(pause).toHaveBeenCalledTimes(1);
  });

  it('stops reporting to a host without the controls, and goes on after a refused report', async () => {
    const settle = () => new Promise((r) => setTimeout(r, 0));
    const without = world(() => Promise.reject(new Error('Unknown command: media_controls')));
    without.port.setMetadata(verse);
    await settle();
    without.port.setPlaybackState!(true);
    expect(without.sent).toHaveLength(1);

    const refusing = world(() => Promise.reject(new Error('media_controls: title is not UTF-8')));
    refusing.port.setMetadata(verse);
    await settle();
    refusing.port.setPlaybackState!(true);
    expect(refusing.sent).toHaveLength(2);
  });

  it("feeds both the page's and the host's controls even when one of them throws", () => {
    const calls: string[] = [];
    const throwing: MediaSessionPort = {
      setMetadata: () => {
        throw new Error('no MediaMetadata');
      },
      setActionHandler: () => calls.push('page action'),
    };
    const host: MediaSessionPort = {
      setMetadata: (f) => void calls.push(`host ${f.title}`),
      setActionHandler: () => calls.push('host action'),
      setPlaybackState: (p) => void calls.push(`host ${p}`),
    };
    const both = bothMediaPorts(throwing, host);
    expect(() => both.setMetadata(verse)).toThrow('no MediaMetadata');
    both.setActionHandler('play', () => {});
    both.setPlaybackState!(true);
    expect(calls).toEqual(['host Al-Fatihah 1:3', 'page action', 'host action', 'host true']);
  });
});
