// A question with Yes and No, as the window's question boxes ask it (a
// QMessageBox with its standard buttons in Japanese, はい(Y) and いいえ(N)):
// the default button has the focus, so Enter takes it; Y and N answer at
// once, the arrows move between the two, Escape is No. The page's own keys
// (web/keys.js) never see a key meant for the box.

// id: the dialog's id; title, text: its words; yesByDefault: which button
// Enter takes. Resolves true for Yes.
export function ask({ id, title, text, yesByDefault }) {
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.id = id;
    dialog.setAttribute("role", "alertdialog");
    const heading = document.createElement("h1");
    heading.textContent = title;
    const question = document.createElement("p");
    question.textContent = text;
    const answer = (yes) => {
      dialog.remove();
      resolve(yes);
    };
    const yes = document.createElement("button");
    yes.className = "yes";
    yes.textContent = "はい(Y)";
    yes.addEventListener("click", () => answer(true));
    const no = document.createElement("button");
    no.className = "no";
    no.textContent = "いいえ(N)";
    no.addEventListener("click", () => answer(false));
    dialog.append(heading, question, yes, no);
    dialog.addEventListener("keydown", (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      event.stopPropagation();
      const key = event.key.toLowerCase();
      if (key === "y" || key === "n") {
        event.preventDefault();
        answer(key === "y");
      } else if (["ArrowLeft", "ArrowRight"].includes(event.key)) {
        event.preventDefault();
        (document.activeElement === yes ? no : yes).focus();
      }
    });
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      answer(false);
    });
    document.body.append(dialog);
    dialog.showModal();
    (yesByDefault ? yes : no).focus();
  });
}
