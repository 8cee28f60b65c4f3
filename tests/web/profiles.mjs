// The screens the edition is tried on: a phone upright and on its side, a tablet (touch, as the
// browsers of these devices report it), and the desktop window with a mouse.
export const TOUCH_PROFILES = [
  { name: "phone", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "phone-side", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "tablet", viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
];
export const DESKTOP_PROFILE = { name: "desktop", viewport: { width: 1024, height: 640 }, deviceScaleFactor: 1 };

export function browserOptions(profile) {
  const { name, ...options } = profile;
  return options;
}
