// A folder with no place in the order.
