// replaced by the text helpers
