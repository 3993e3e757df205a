/** Polite live region that is always present; a message slides in at the inline-end corner. */
export function ShellToast({ message, raised }: { message: string | null; raised: boolean }) {
  return (
    <div
      class="shell-toast"
      role="status"
      aria-live="polite"
      data-visible={message ? 'true' : 'false'}
      data-raised={raised ? 'true' : 'false'}
    >
      {message}
    </div>
  );
}
